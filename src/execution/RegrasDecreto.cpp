// The save rules of a decree's line (TBDECRETO) and of a reallocation
// (TBREMANEJAMENTO).
#include "core/CamposGravacao.h"
#include "execution/Decreto.h"
#include "execution/Remanejamento.h"
#include "execution/RegrasExecucao.h"
#include "kit/CampoRecusado.h"

using namespace Qt::StringLiterals;

namespace tavrin::regras {

namespace {

const QString kDecreto = u"TBDECRETO"_s;

std::optional<FalhaRegra> regraDecretoNumeroZero(const ContextoRegra&, const LinhaRegra& l)
{
    // A number cut to four digits from a longer one would read 0000.
    const QString numero = l.texto(u"NUMERO");
    if (!numero.isEmpty() && numero.count(u'0') == numero.size())
        return falhaColuna(l, u"NUMERO"_s, kMsgNumeroDecretoZero);
    return std::nullopt;
}

std::optional<FalhaRegra> regraDecretoNumeroQuatroDigitos(const ContextoRegra&, const LinhaRegra& l)
{
    // The column keeps four digits: a longer number is told apart from a
    // short one, never cut to fit.
    const QString numero = l.texto(u"NUMERO");
    if (numero.size() > 4)
        return falhaColuna(l, u"NUMERO"_s, kMsgNumeroDecretoLongo.arg(numero));
    if (!codigoCompleto(numero, 4))
        return falhaColuna(l, u"NUMERO"_s, msgCampoRecusado(kRotuloNumeroDecreto, kMsgTodosCampos));
    return std::nullopt;
}

std::optional<FalhaRegra> regraDecretoTipo(const ContextoRegra&, const LinhaRegra& l)
{
    const QString t = l.texto(u"TIPO");
    if (t != u"S" && t != u"A" && t != u"E" && t != u"X")
        return falhaColuna(l, u"TIPO"_s, kMsgTipoDecretoInvalido);
    return std::nullopt;
}

std::optional<FalhaRegra> regraDecretoValorPositivo(const ContextoRegra&, const LinhaRegra& l)
{
    if (const auto v = l.valor(u"VALOR"); !v || *v <= Currency())
        return falhaColuna(l, u"VALOR"_s, msgCampoRecusado(kRotuloValorDecreto, kMsgTodosCampos));
    return std::nullopt;
}

std::optional<FalhaRegra> regraDecretoLeiInformada(const ContextoRegra&, const LinhaRegra& l)
{
    if (l.texto(u"LEI").isEmpty())
        return falhaColuna(l, u"LEI"_s, kMsgLeiNaoInformada);
    return std::nullopt;
}

std::optional<FalhaRegra> regraDecretoLeiOitoDigitos(const ContextoRegra&, const LinhaRegra& l)
{
    if (!l.texto(u"LEI").isEmpty() && l.texto(u"LEI").size() != 8)
        return falhaColuna(l, u"LEI"_s, msgCampoRecusado(kRotuloLeiDecreto, kMsgTodosCampos));
    return std::nullopt;
}

std::optional<FalhaRegra> regraDecretoLeiCadastrada(const ContextoRegra& c, const LinhaRegra& l)
{
    const QString lei = l.texto(u"LEI");
    if (lei.size() == 8 && !registrado(c, u"TBLEIS"_s, {{u"NUMERO"_s, lei}}))
        return falhaColuna(l, u"LEI"_s, kMsgLeiDecretoNaoCadastrada);
    return std::nullopt;
}

std::optional<FalhaRegra> regraDecretoOrigemRecursos(const ContextoRegra&, const LinhaRegra& l)
{
    // An extraordinary credit has no cover.
    if (l.texto(u"TIPO") == u"X")
        return std::nullopt;
    const auto v = [&l](QStringView c) { return l.valor(c).value_or(Currency()); };
    if (v(u"VALOR") != v(u"VALOR_SF") + v(u"VALOR_EA") + v(u"VALOR_AD") + v(u"VALOR_OC"))
        return falhaColuna(l, u"VALOR"_s, kMsgOrigemIncorreta);
    return std::nullopt;
}

std::optional<FalhaRegra> regraDecretoRemanejamentoValor(const ContextoRegra&, const LinhaRegra& l)
{
    if (const auto v = l.valor(u"VALOR"); !v || *v <= Currency())
        return falhaColuna(l, u"VALOR"_s, msgCampoRecusado(kRotuloValorRemanejamento, kMsgTodosCampos));
    return std::nullopt;
}

std::optional<FalhaRegra> regraRemanejamentoTipo(const ContextoRegra&, const LinhaRegra& l)
{
    const QString t = l.texto(u"TIPO");
    if (t != u"A" && t != u"S")
        return falhaColuna(l, u"TIPO"_s, kMsgTipoRemanejamentoInvalido);
    return std::nullopt;
}

std::optional<FalhaRegra> regraRemanejamentoOficio(const ContextoRegra&, const LinhaRegra& l)
{
    // None within one element; four digits between elements.
    const QString oficio = l.texto(u"OFICIO");
    if (!oficio.isEmpty() && !codigoCompleto(oficio, 4))
        return falhaColuna(l, u"OFICIO"_s, kMsgOficioQuatroDigitos);
    return std::nullopt;
}

std::optional<FalhaRegra> regraRemanejamentoDestino(const ContextoRegra& c, const LinhaRegra& l)
{
    // The supplemented line against the annulled one of the same number:
    // credit moved to the appropriation it left moves nothing.
    if (l.texto(u"TIPO") != u"S" || !l.tem(u"CODIGO"))
        return std::nullopt;
    static const QStringList chave{u"ORGAO"_s, u"FUNCAO"_s, u"SUBFUNCAO"_s, u"PROGRAMA"_s,
                                   u"ACAO"_s,  u"NDESP"_s,  u"FONTE"_s};
    const auto anulada =
        linhaRegistrada(c, u"TBREMANEJAMENTO"_s, {{u"CODIGO"_s, *l.campo(u"CODIGO")}, {u"TIPO"_s, u"A"_s}}, chave);
    if (!anulada)
        return std::nullopt;
    const LinhaRegra a(*anulada);
    for (const QString& coluna : chave)
        if (a.texto(coluna) != l.texto(coluna))
            return std::nullopt;
    return falhaColuna(l, u"NDESP"_s, kMsgDotacaoIgualAnulacao);
}

} // namespace

std::vector<RegraGravacao> regrasDecreto()
{
    return {
        {kDecreto, u"decreto.numero-zero"_s, regraDecretoNumeroZero},
        {kDecreto, u"decreto.numero"_s, regraDecretoNumeroQuatroDigitos},
        {kDecreto, u"decreto.tipo"_s, regraDecretoTipo},
        {kDecreto, u"decreto.lei-informada"_s, regraDecretoLeiInformada},
        {kDecreto, u"decreto.lei-oito-digitos"_s, regraDecretoLeiOitoDigitos},
        {kDecreto, u"decreto.lei-cadastrada"_s, regraDecretoLeiCadastrada},
        {kDecreto, u"decreto.valor-positivo"_s, regraDecretoValorPositivo},
        {kDecreto, u"decreto.origem-recursos"_s, regraDecretoOrigemRecursos},
        {u"TBREMANEJAMENTO"_s, u"remanejamento.tipo"_s, regraRemanejamentoTipo},
        {u"TBREMANEJAMENTO"_s, u"remanejamento.oficio"_s, regraRemanejamentoOficio},
        {u"TBREMANEJAMENTO"_s, u"remanejamento.destino"_s, regraRemanejamentoDestino},
        {u"TBREMANEJAMENTO"_s, u"remanejamento.valor-positivo"_s, regraDecretoRemanejamentoValor},
    };
}

} // namespace tavrin::regras
