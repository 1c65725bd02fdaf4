// The save rules of a decree's line (TBDECRETO) and of a reallocation
// (TBREMANEJAMENTO).
#include "core/CamposGravacao.h"
#include "execution/Decreto.h"
#include "execution/Remanejamento.h"
#include "execution/RegrasExecucao.h"
#include "kit/CampoRecusado.h"
#include "planning/SaldoDotacao.h"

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

// The appropriation's key of a line, as its columns hold it: none where a
// column is empty (the required rules name it).
std::optional<QStringList> chaveDaDotacao(const LinhaRegra& l)
{
    QStringList chave;
    for (const char16_t* coluna : {u"ORGAO", u"FUNCAO", u"SUBFUNCAO", u"PROGRAMA", u"ACAO", u"NDESP", u"FONTE"}) {
        chave << l.texto(coluna);
        if (chave.back().isEmpty())
            return std::nullopt;
    }
    return chave;
}

// What the appropriation keeps of the year once the line is saved over the
// stored one of its identity (`anterior`, the line an alteration replaces
// or the stored row itself): its balance with the line's credit given or
// taken. A window's road and the generator's check read it here; the
// month's import judges the balance the whole set leaves, after writing it.
// A key longer than its columns gives nothing: the engine would refuse the
// comparison, and the reader or the window's fields name such a value.
std::optional<Currency> saldoComALinha(const ContextoRegra& c, const QStringList& chave, bool anulacao,
                                       const Currency& valor, const Currency& anterior)
{
    try {
        const Currency saldo = SaldoDotacao(c.banco, chave[0], chave[1], chave[2], chave[3], chave[4], chave[5],
                                            chave[6], u"12"_s + QString::number(c.ano), QString(), c.transacao);
        return anulacao ? saldo + anterior - valor : saldo - anterior + valor;
    } catch (const db::DbError&) {
        return std::nullopt;
    }
}

// A decree's annulment line takes no more than its appropriation's balance;
// a credit line altered (or stored) leaves the appropriation what it has
// committed. A new credit line only gives.
std::optional<FalhaRegra> regraDecretoSaldoDotacao(const ContextoRegra& c, const LinhaRegra& l)
{
    if (!c.competenciaSubstituida.isEmpty())
        return std::nullopt;
    const QString tipo = l.texto(u"TIPO");
    const auto chave = chaveDaDotacao(l);
    const auto valor = l.valor(u"VALOR");
    if (!chave || !valor || (tipo != u"A" && tipo != u"S" && tipo != u"E" && tipo != u"X"))
        return std::nullopt;
    db::Params p = {{u"numero"_s, l.texto(u"NUMERO")}, {u"ano"_s, l.texto(u"ANO")}, {u"tipo"_s, tipo}};
    const char* nomes[] = {"orgao", "funcao", "subfuncao", "programa", "acao", "ndesp", "fonte"};
    for (qsizetype i = 0; i < chave->size(); ++i)
        p.emplace_back(QString::fromLatin1(nomes[i]), (*chave)[i]);
    // Typed values may be longer than their columns (other rules name
    // them): compared as texts, the engine refuses none.
    const auto anterior = primeiraLinha(
        c,
        u"select VALOR from TBDECRETO where NUMERO = cast(:numero as varchar(255)) and ANO = cast(:ano as "
        u"varchar(255)) and TIPO = cast(:tipo as varchar(255)) and ORGAO = cast(:orgao as varchar(255)) and FUNCAO "
        u"= cast(:funcao as varchar(255)) and SUBFUNCAO = cast(:subfuncao as varchar(255)) and PROGRAMA = "
        u"cast(:programa as varchar(255)) and ACAO = cast(:acao as varchar(255)) and NDESP = cast(:ndesp as "
        u"varchar(255)) and FONTE = cast(:fonte as varchar(255))"_s,
        p);
    if (!anterior && tipo != u"A")
        return std::nullopt;
    const auto saldo =
        saldoComALinha(c, *chave, tipo == u"A", *valor, anterior ? (*anterior)[0].asCurrency() : Currency());
    if (!saldo || !saldo->isNegative())
        return std::nullopt;
    return falhaColuna(l, u"VALOR"_s, kMsgSaldoInsuficienteDecreto);
}

// A reallocation takes from its origin no more than the origin's balance
// (the stored line of its number given back).
std::optional<FalhaRegra> regraRemanejamentoSaldoOrigem(const ContextoRegra& c, const LinhaRegra& l)
{
    if (!c.competenciaSubstituida.isEmpty() || l.texto(u"TIPO") != u"A")
        return std::nullopt;
    const auto chave = chaveDaDotacao(l);
    const auto valor = l.valor(u"VALOR");
    if (!chave || !valor)
        return std::nullopt;
    std::optional<std::vector<db::Value>> anterior;
    if (const db::Value* codigo = l.campo(u"CODIGO"); codigo && !codigo->isNull() && codigo->asInteger() != 0)
        anterior = primeiraLinha(c, u"select VALOR from TBREMANEJAMENTO where CODIGO = :c and TIPO = 'A'"_s,
                                 {{u"c"_s, *codigo}});
    const auto saldo = saldoComALinha(c, *chave, true, *valor, anterior ? (*anterior)[0].asCurrency() : Currency());
    if (!saldo || !saldo->isNegative())
        return std::nullopt;
    // Between elements (an ofício names it) the window says it its own way.
    return falhaColuna(l, u"VALOR"_s,
                       l.texto(u"OFICIO").isEmpty() ? kMsgValorInsuficienteRemanejamento
                                                    : kMsgValorInsuficienteElemento);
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
        {kDecreto, u"decreto.saldo-da-dotacao"_s, regraDecretoSaldoDotacao},
        {u"TBREMANEJAMENTO"_s, u"remanejamento.tipo"_s, regraRemanejamentoTipo},
        {u"TBREMANEJAMENTO"_s, u"remanejamento.oficio"_s, regraRemanejamentoOficio},
        {u"TBREMANEJAMENTO"_s, u"remanejamento.destino"_s, regraRemanejamentoDestino},
        {u"TBREMANEJAMENTO"_s, u"remanejamento.valor-positivo"_s, regraDecretoRemanejamentoValor},
        {u"TBREMANEJAMENTO"_s, u"remanejamento.saldo-da-origem"_s, regraRemanejamentoSaldoOrigem},
    };
}

} // namespace tavrin::regras
