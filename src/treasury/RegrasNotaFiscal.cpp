/*
 * Checks the invoice, the NF-e key and the document type of a liquidation row, giving a refusal
 * tied to a column or nothing. The rules with external linkage take the row, the expense and the
 * state's title as arguments, so they don't depend on where these come from.
 * regrasLiquidacaoRestos binds them to TBLIQUIDACAO_RP and adds the rules that belong to restos
 * alone. Those that need the expense first look up the resto by EMPENHO and ANO, and pass when it
 * isn't found. The state is read from the session when a rule runs, not when the list is built.
 */
#include "treasury/RegrasNotaFiscal.h"

#include "core/Contexto.h"
#include "core/Funcoes.h"
#include "core/Mensagens.h"
#include "kit/CampoRecusado.h"
#include "treasury/RestosAPagarCaixa.h"

using namespace Qt::StringLiterals;

namespace tavrin {

// The types named in this text repeat the test in tipoDocumentoDoElemento, so the two have to
// change together.
QString msgTipoDocumentoSubelemento(const QString& subelemento)
{
    return kMsgSubelemento098 + subelemento + u" é necessário que o Tipo de Documento Fiscal seja 03, 06, 07 ou 08."_s;
}

} // namespace tavrin

namespace tavrin::regras {

namespace {

// 0 stands for a row without a type. documentoResto refuses it, and it matches none of the types
// the state rules accept. The test for the column comes before the pointer is followed.
int tipoDocumento(const LinhaRegra& l)
{
    return l.tem(u"TIPO_NF") ? l.campo(u"TIPO_NF")->asInt() : 0;
}

// Only the ASCII digits 0 to 9 count; QChar::isDigit would also take digits of other scripts. An
// empty text gives true, so chaveNFe44 tests emptiness and length itself.
bool soDigitos(const QString& texto)
{
    for (QChar c : texto)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// The invoice of a liquidation whose element and sub-element require one
// (a goal of kind 8 excepted): number of two characters or more, series,
// date and a value above zero.
bool notaFiscalIncompleta(const LinhaRegra& l, const DespesaLiquidada& d)
{
    // The element is characters 5 and 6 of the expense code: "33903000" gives "30".
    if (!ExigeNotaFiscal(d.elemento(), d.subelemento) || d.tpMeta == u"8")
        return false;
    const auto valorNota = l.valor(u"VALOR_NF");
    // The number "7" is too short and "07" is enough. An absent value is caught before it is
    // dereferenced, and zero or less is refused with it.
    return l.texto(u"NUMERONF").size() < 2 || l.texto(u"SERIENF").isEmpty() || !l.data(u"DATANF").isValid() ||
           !valorNota || *valorNota <= Currency();
}

// The resto a restos liquidation names (EMPENHO and ANO), as the road has it.
struct RestoLiquidado {
    DespesaLiquidada despesa;
    QDate data;
};

std::optional<RestoLiquidado> restoDaLiquidacao(const ContextoRegra& c, const LinhaRegra& l)
{
    // The commitment number goes into the search as the value the row holds, or as null when the
    // row has no EMPENHO. The rules that need the resto each call this anew, so nothing is kept
    // from one rule to the next.
    const db::Value* nemp = l.campo(u"EMPENHO");
    const auto r = linhaRegistrada(c, u"TBRESTOSAPG"_s,
                                   {{u"NEMP"_s, nemp ? *nemp : db::Value::null()}, {u"ANO"_s, l.texto(u"ANO")}},
                                   {u"NDESP"_s, u"SUBELEMENTO"_s, u"TPMETA"_s, u"FORNECEDOR"_s, u"DATA"_s});
    if (!r)
        return std::nullopt;
    const LinhaRegra resto(*r);
    // The inner braces fill DespesaLiquidada by position: ndesp, subelemento, tpMeta, fornecedor.
    // All four are QString, so a swapped pair would still compile and feed the rules the wrong
    // field.
    return RestoLiquidado{
        {resto.texto(u"NDESP"), resto.texto(u"SUBELEMENTO"), resto.texto(u"TPMETA"), resto.texto(u"FORNECEDOR")},
        resto.data(u"DATA")};
}

std::optional<FalhaRegra> dataDoResto(const ContextoRegra& c, const LinhaRegra& l)
{
    const QDate data = l.data(u"DATA");
    if (!data.isValid())
        return std::nullopt;
    // A liquidation on the resto's own day passes. An unknown resto or one without a valid date
    // leaves nothing to compare.
    if (const auto r = restoDaLiquidacao(c, l); r && r->data.isValid() && r->data > data)
        return falhaColuna(l, u"DATA"_s, kMsgDataAntesEmpenhoRP);
    return std::nullopt;
}

std::optional<FalhaRegra> notaFiscalResto(const ContextoRegra& c, const LinhaRegra& l)
{
    if (const auto r = restoDaLiquidacao(c, l); r && notaFiscalIncompleta(l, r->despesa))
        return falhaColuna(l, u"NUMERONF"_s, kMsgNotaObrigatoriaRP);
    return std::nullopt;
}

std::optional<FalhaRegra> documentoResto(const ContextoRegra&, const LinhaRegra& l)
{
    if (tipoDocumento(l) <= 0)
        return falhaColuna(l, u"TIPO_NF"_s, kMsgInformeTipoDocumento);
    return std::nullopt;
}

// A rule that reads what the resto says of its expense.
using RegraDaDespesa = std::function<std::optional<FalhaRegra>(const LinhaRegra&, const DespesaLiquidada&)>;
// Turns a rule over the expense into one with the signature the list takes. The rule is moved into
// the closure, which can then outlive this call. A resto that isn't found gives no refusal.
ConferenciaRegra comResto(RegraDaDespesa regra)
{
    return [regra = std::move(regra)](const ContextoRegra& c, const LinhaRegra& l) -> std::optional<FalhaRegra> {
        if (const auto r = restoDaLiquidacao(c, l))
            return regra(l, r->despesa);
        return std::nullopt;
    };
}

std::optional<FalhaRegra> valorPositivoResto(const ContextoRegra&, const LinhaRegra& l)
{
    // A missing value is refused along with zero and negatives, and testing for it first keeps the
    // dereference valid.
    if (const auto v = l.valor(u"VALOR"); !v || *v <= Currency())
        return falhaColuna(l, u"VALOR"_s, msgCampoRecusado(u"Valor Liquidado*"_s));
    return std::nullopt;
}

} // namespace

std::optional<FalhaRegra> notaFiscalAposLiquidacao(const LinhaRegra& l)
{
    const QDate nota = l.data(u"DATANF");
    const QDate data = l.data(u"DATA");
    // The same day passes, and a missing date on either side leaves the rule without an opinion.
    if (nota.isValid() && data.isValid() && nota > data)
        return falhaColuna(l, u"DATANF"_s, kMsgNotaAposLiquidacaoRP);
    return std::nullopt;
}

std::optional<FalhaRegra> notaFiscalAnoMinimo(const LinhaRegra& l, int anoSemData)
{
    const QDate nota = l.data(u"DATANF");
    const QDate data = l.data(u"DATA");
    const int ano = data.isValid() ? data.year() : anoSemData;
    // Years are compared, not days: for a liquidation of 2024 the floor is 2019, so an invoice of
    // 01/01/2019 passes and one of 31/12/2018 is refused with 2019 in the message.
    if (nota.isValid() && ano > 0 && nota.year() < ano - 5)
        return falhaColuna(l, u"DATANF"_s, kMsgNotaAnoMinimoRP + QString::number(ano - 5));
    return std::nullopt;
}

std::optional<FalhaRegra> chaveNFe44(const LinhaRegra& l)
{
    const QString chave = l.texto(u"CHAVE_NFE");
    // An empty key passes here, since whether one is required is for chaveDoTipoDocumento to say.
    // 43 digits are refused, and so are 44 characters with a letter among them.
    if (!chave.isEmpty() && (chave.size() != 44 || !soDigitos(chave)))
        return falhaColuna(l, u"CHAVE_NFE"_s, kMsgChave44);
    return std::nullopt;
}

std::optional<FalhaRegra> chaveDoTipoDocumento(const LinhaRegra& l, const QString& tituloEstado)
{
    const int tipo = tipoDocumento(l);
    // The length alone is tested, which also catches an empty key; that the characters are digits
    // is left to chaveNFe44.
    if (estadoParaiba(tituloEstado) && (tipo == 1 || tipo == 2) && l.texto(u"CHAVE_NFE").size() != 44)
        return falhaColuna(l, u"CHAVE_NFE"_s, kMsgTipoExigeChave);
    return std::nullopt;
}

std::optional<FalhaRegra> emitenteDaChave(const LinhaRegra& l, const DespesaLiquidada& d, const QString& credor,
                                          const QString& tituloEstado)
{
    // The check gets a local variable, so the row stays as it was whatever happens to the key
    // there. It answers with the message to show, and an empty one means no refusal.
    QString chave = l.texto(u"CHAVE_NFE");
    const QString msg = checarEmitenteChaveNFe(chave, tipoDocumento(l), d.fornecedor, tituloEstado, credor);
    if (!msg.isEmpty())
        return falhaColuna(l, u"CHAVE_NFE"_s, msg);
    return std::nullopt;
}

std::optional<FalhaRegra> tipoDocumentoDoElemento(const LinhaRegra& l, const DespesaLiquidada& d,
                                                  const QString& tituloEstado)
{
    const QString elemento = d.elemento();
    // The exception for goal 8 reaches element 30 alone: element 52 is held to the rule whatever
    // its goal.
    if (!estadoParaiba(tituloEstado) || !(elemento == u"52" || (elemento == u"30" && d.tpMeta != u"8")))
        return std::nullopt;
    const int tipo = tipoDocumento(l);
    // The two tests split on the sub-element, so at most one applies. Type 1 passes under
    // sub-element 001 and is refused under 098. A row without a type counts as 0 and is refused by
    // either.
    if (d.subelemento != u"098" && tipo != 1 && tipo != 2)
        return falhaColuna(l, u"TIPO_NF"_s, kMsgElementos30e52);
    if (d.subelemento == u"098" && tipo != 3 && tipo != 6 && tipo != 7 && tipo != 8)
        return falhaColuna(l, u"TIPO_NF"_s, msgTipoDocumentoSubelemento(d.subelemento));
    return std::nullopt;
}

std::optional<FalhaRegra> tipoNotaRioGrandeDoNorte(const LinhaRegra& l, const QString& tituloEstado)
{
    if (estadoRioGrandeDoNorte(tituloEstado) && !l.texto(u"NUMERONF").isEmpty() && tipoDocumento(l) == 38)
        return falhaColuna(l, u"TIPO_NF"_s, kMsgInformeTipoNota);
    return std::nullopt;
}

std::vector<RegraGravacao> regrasLiquidacaoRestos()
{
    // The lambdas supply what the shared rules leave open: the context's year when the row has no
    // DATA, kCredorDeRestos as the creditor the message names, and the session's state.
    const QString tabela = u"TBLIQUIDACAO_RP"_s;
    // The state's own rules follow the session's state, as the window's do.
    return {
        {tabela, u"liquidacao-restos.data-do-empenho"_s, dataDoResto},
        {tabela, u"liquidacao-restos.nota-apos-liquidacao"_s,
         [](const ContextoRegra&, const LinhaRegra& l) { return notaFiscalAposLiquidacao(l); }},
        {tabela, u"liquidacao-restos.nota-ano-minimo"_s,
         [](const ContextoRegra& c, const LinhaRegra& l) { return notaFiscalAnoMinimo(l, c.ano); }},
        {tabela, u"liquidacao-resto.nota-fiscal"_s, notaFiscalResto},
        {tabela, u"liquidacao-resto.documento"_s, documentoResto},
        {tabela, u"liquidacao-restos.chave-44"_s,
         [](const ContextoRegra&, const LinhaRegra& l) { return chaveNFe44(l); }},
        {tabela, u"liquidacao-restos.emitente-da-chave"_s, comResto([](const LinhaRegra& l, const DespesaLiquidada& d) {
             return emitenteDaChave(l, d, kCredorDeRestos, ctx().TituloEstado);
         })},
        {tabela, u"liquidacao-restos.chave-do-tipo"_s,
         [](const ContextoRegra&, const LinhaRegra& l) { return chaveDoTipoDocumento(l, ctx().TituloEstado); }},
        {tabela, u"liquidacao-restos.documento-do-elemento"_s,
         comResto([](const LinhaRegra& l, const DespesaLiquidada& d) {
             return tipoDocumentoDoElemento(l, d, ctx().TituloEstado);
         })},
        {tabela, u"liquidacao-restos.tipo-nota-rn"_s,
         [](const ContextoRegra&, const LinhaRegra& l) { return tipoNotaRioGrandeDoNorte(l, ctx().TituloEstado); }},
        {tabela, u"liquidacao-restos.valor-positivo"_s, valorPositivoResto},
    };
}

} // namespace tavrin::regras
