#include "execution/Decreto.h"
#include "execution/RegrasExecucao.h"

using namespace Qt::StringLiterals;

namespace tavrin::regras {

namespace {
const QString kDecreto = u"TBDECRETO"_s;
} // namespace

std::optional<FalhaRegra> decretoNumeroZero(const ContextoRegra&, const LinhaRegra& l)
{
    // A number cut to four digits from a longer one would read 0000.
    const QString numero = l.texto(u"NUMERO");
    if (!numero.isEmpty() && numero.count(u'0') == numero.size())
        return falhaColuna(l, u"NUMERO"_s, kMsgNumeroDecretoZero);
    return std::nullopt;
}

std::optional<FalhaRegra> decretoTipo(const ContextoRegra&, const LinhaRegra& l)
{
    const QString tipo = l.texto(u"TIPO");
    if (tipo != u"S" && tipo != u"A" && tipo != u"E" && tipo != u"X")
        return falhaColuna(l, u"TIPO"_s, kMsgTipoDecretoInvalido);
    return std::nullopt;
}

std::optional<FalhaRegra> decretoValorPositivo(const ContextoRegra&, const LinhaRegra& l)
{
    if (l.tem(u"VALOR") && *l.valor(u"VALOR") <= Currency())
        return falhaColuna(l, u"VALOR"_s, kMsgTodosCampos);
    return std::nullopt;
}

std::optional<FalhaRegra> decretoLeiInformada(const ContextoRegra&, const LinhaRegra& l)
{
    if (l.texto(u"LEI").isEmpty())
        return falhaColuna(l, u"LEI"_s, kMsgLeiNaoInformada);
    return std::nullopt;
}

std::optional<FalhaRegra> decretoLeiOitoDigitos(const ContextoRegra&, const LinhaRegra& l)
{
    if (l.texto(u"LEI").size() != 8)
        return falhaColuna(l, u"LEI"_s, kMsgTodosCampos);
    return std::nullopt;
}

std::optional<FalhaRegra> decretoLeiCadastrada(const ContextoRegra& c, const LinhaRegra& l)
{
    const QString lei = l.texto(u"LEI");
    if (!lei.isEmpty() && !registrado(c, u"TBLEIS"_s, {{u"NUMERO"_s, lei}}))
        return falhaColuna(l, u"LEI"_s, kMsgLeiDecretoNaoCadastrada);
    return std::nullopt;
}

std::optional<FalhaRegra> decretoOrigemRecursos(const ContextoRegra&, const LinhaRegra& l)
{
    // An extraordinary credit has no cover.
    if (l.texto(u"TIPO") == u"X")
        return std::nullopt;
    const auto v = [&l](QStringView c) { return l.valor(c).value_or(Currency()); };
    if (v(u"VALOR") != v(u"VALOR_SF") + v(u"VALOR_EA") + v(u"VALOR_AD") + v(u"VALOR_OC"))
        return falhaColuna(l, u"VALOR"_s, kMsgOrigemIncorreta);
    return std::nullopt;
}

std::optional<FalhaRegra> remanejamentoValorPositivo(const LinhaRegra& l)
{
    if (l.tem(u"VALOR") && *l.valor(u"VALOR") <= Currency())
        return falhaColuna(l, u"VALOR"_s, kMsgTodosCampos);
    return std::nullopt;
}

std::vector<RegraGravacao> regrasDecreto()
{
    return {
        {kDecreto, u"decreto.numero-zero"_s, decretoNumeroZero},
        {kDecreto, u"decreto.tipo"_s, decretoTipo},
        {kDecreto, u"decreto.valor-positivo"_s, decretoValorPositivo},
        {kDecreto, u"decreto.lei-informada"_s, decretoLeiInformada},
        {kDecreto, u"decreto.lei-oito-digitos"_s, decretoLeiOitoDigitos},
        {kDecreto, u"decreto.lei-cadastrada"_s, decretoLeiCadastrada},
        {kDecreto, u"decreto.origem-recursos"_s, decretoOrigemRecursos},
        {u"TBREMANEJAMENTO"_s, u"remanejamento.valor-positivo"_s,
         [](const ContextoRegra&, const LinhaRegra& l) { return remanejamentoValorPositivo(l); }},
    };
}

} // namespace tavrin::regras
