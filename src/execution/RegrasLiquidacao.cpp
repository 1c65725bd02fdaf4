// The save rules of a commitment's movements: its annulments
// (TBESTORNOEMP), its liquidations (TBLIQUIDACAO) and their reversals
// (TBESTORNOLIQ), each in the order its window checks them. The commitment
// or the parcel a row names is read as the road has it.
#include "core/Contexto.h"
#include "core/Funcoes.h"
#include "core/Mensagens.h"
#include "execution/AnulacaoEmpenho.h"
#include "execution/EstornoLiquidacao.h"
#include "execution/Liquidacao.h"
#include "execution/RegrasDocumentosDespesa.h"
#include "execution/RegrasExecucao.h"
#include "kit/CampoRecusado.h"
#include "treasury/RegrasNotaFiscal.h"

using namespace Qt::StringLiterals;

namespace tavrin::regras {

namespace {

// Copies the value of the column, or gives a null value when the row does not carry it, so that a
// key built for linhaRegistrada names its column even for a row without it.
db::Value regraMovimentoCampoOuNulo(const LinhaRegra& l, QStringView coluna)
{
    const db::Value* v = l.campo(coluna);
    return v ? *v : db::Value::null();
}

// The commitment an annulment names (EMPENHO): its date and organ.
std::optional<LinhaRegra> regraMovimentoEmpenhoDaAnulacao(const ContextoRegra& c, const LinhaRegra& l,
                                                          db::Params& guarda)
{
    // Both annulment rules that need the commitment, the organ's and the date's, come through
    // here; a commitment that is not found gives nullopt, and each of them then decides what is
    // left to check.
    const auto e = linhaRegistrada(c, u"TBEMPENHO"_s, {{u"NEMP"_s, regraMovimentoCampoOuNulo(l, u"EMPENHO")}},
                                   {u"DATA"_s, u"ORGAO"_s});
    if (!e)
        return std::nullopt;
    // The line returned is built over the caller's guarda, not over e, which ends with this
    // function. Keep guarda alive and unchanged for as long as the line is read.
    guarda = *e;
    return LinhaRegra(guarda);
}

// A row's organ against the one its commitment has: five characters, and
// that one when it is known. A commitment of an organ the year lacks is the
// references' refusal, which names the commitment's own line.
std::optional<FalhaRegra> regraMovimentoOrgaoDe(const ContextoRegra& c, const LinhaRegra& l,
                                                const QString& orgaoEsperado, const QString& legenda)
{
    // The length comes first, so an empty organ is refused with the field's caption even when the
    // commitment is unknown. With an expected organ of 02002, a row of 02001 is refused if TBORGAO
    // has 02002 and passes here if it has not; an empty orgaoEsperado skips the comparison
    // altogether.
    const QString orgao = l.texto(u"ORGAO");
    if (orgao.size() != 5)
        return falhaColuna(l, u"ORGAO"_s, msgCampoRecusado(legenda));
    if (!orgaoEsperado.isEmpty() && orgao != orgaoEsperado &&
        registrado(c, u"TBORGAO"_s, {{u"CODIGO"_s, orgaoEsperado}}))
        return falhaColuna(l, u"ORGAO"_s, msgOrgaoDoEmpenho(orgao, l.texto(u"EMPENHO"), orgaoEsperado));
    return std::nullopt;
}

// ---- annulments

std::optional<FalhaRegra> anulacaoValor(const ContextoRegra&, const LinhaRegra& l)
{
    // A value that cannot be read is refused together with zero and the negatives, so a row
    // without VALOR never passes.
    if (const auto v = l.valor(u"VALOR"); !v || *v <= Currency())
        return falhaColuna(l, u"VALOR"_s, msgCampoRecusado(u"Valor da Anulação R$"_s));
    return std::nullopt;
}

// At least four characters are asked: a reason of three is refused, an empty one too.
std::optional<FalhaRegra> anulacaoMotivo(const ContextoRegra&, const LinhaRegra& l)
{
    if (l.texto(u"MOTIVO").size() <= 3)
        return falhaColuna(l, u"MOTIVO"_s, msgCampoRecusado(u"Motivo da Anulação"_s));
    return std::nullopt;
}

// When the commitment is not found the expected organ goes on empty, and what remains is the
// five-character test.
std::optional<FalhaRegra> anulacaoOrgao(const ContextoRegra& c, const LinhaRegra& l)
{
    db::Params guarda;
    const auto e = regraMovimentoEmpenhoDaAnulacao(c, l, guarda);
    return regraMovimentoOrgaoDe(c, l, e ? e->texto(u"ORGAO") : QString(), u"Órgão"_s);
}

// An annulment on the commitment's own day passes. A row without a valid date, or whose commitment
// is not found, passes as well: this rule judges the order of two known dates and nothing else.
std::optional<FalhaRegra> anulacaoData(const ContextoRegra& c, const LinhaRegra& l)
{
    db::Params guarda;
    const QDate data = l.data(u"DATA");
    if (const auto e = regraMovimentoEmpenhoDaAnulacao(c, l, guarda); e && data.isValid() && e->data(u"DATA") > data)
        return falhaColuna(l, u"DATA"_s, kMsgAnulacaoAntesEmpenho);
    return std::nullopt;
}

// The comparison is exact, so an empty mark or a lower-case one is refused along with other
// letters.
std::optional<FalhaRegra> anulacaoLiquidado(const ContextoRegra&, const LinhaRegra& l)
{
    const QString liquidado = l.texto(u"LIQUIDADO");
    if (liquidado != u"S" && liquidado != u"N")
        return falhaColuna(l, u"LIQUIDADO"_s, kMsgLiquidadoAnulacaoInvalido);
    return std::nullopt;
}

// The block of numbers of a work group: G000001 to G999999.
bool regraMovimentoNoBloco(qint64 numero, qint64 grupo)
{
    // Both ends belong to the block and the round million does not: for group 1, 1000001 and
    // 1999999 are in, 1000000 and 2000000 are out.
    return numero >= grupo * 1000000 + 1 && numero <= grupo * 1000000 + 999999;
}

std::optional<FalhaRegra> anulacaoCodigo(const ContextoRegra&, const LinhaRegra& l)
{
    // The code comes from the block of the commitment's work group; a row
    // the save has yet to number carries none.
    const db::Value* codigo = l.campo(u"CODIGO");
    // The commitment's number alone gives the group here; no stored row is read, so the rule works
    // the same for a commitment that arrives in the same set.
    const db::Value* empenho = l.campo(u"EMPENHO");
    if (!codigo || codigo->isNull())
        return std::nullopt;
    // The whole division keeps the digits above the million: commitment 1000001 gives group 1, so
    // code 1000007 passes and 2000001 is refused. Without a commitment the group is 0 and the
    // block runs from 1 to 999999.
    const qint64 grupo = empenho && !empenho->isNull() ? empenho->asInteger() / 1000000 : 0;
    if (!regraMovimentoNoBloco(codigo->asInteger(), grupo))
        return falhaColuna(l, u"CODIGO"_s, msgCodigoAnulacaoForaDoGrupo(grupo));
    return std::nullopt;
}

// Looks at the same pair of numbers as anulacaoCodigo from the other side: that rule puts the
// blame on CODIGO, this one on EMPENHO.
std::optional<FalhaRegra> anulacaoEmpenhoDoGrupo(const ContextoRegra& c, const LinhaRegra& l)
{
    // Only a commitment of the work group is annulled: the session's on a
    // window's road, the one the annulment's code is of on the others.
    const db::Value* empenho = l.campo(u"EMPENHO");
    const db::Value* codigo = l.campo(u"CODIGO");
    if (!empenho || empenho->isNull())
        return std::nullopt;
    // Stays empty when there is neither a session group nor a code above zero, and the row then
    // passes. The session's group wins over the code's: with session group 1, commitment 2000005
    // is refused whatever code the row carries. Without a session, code 2000003 gives group 2 and
    // the same commitment passes.
    std::optional<qint64> grupo;
    if (!c.grupoTrabalho.isEmpty())
        grupo = c.grupoTrabalho.toLongLong();
    else if (codigo && !codigo->isNull() && codigo->asInteger() > 0)
        grupo = codigo->asInteger() / 1000000;
    if (grupo && !regraMovimentoNoBloco(empenho->asInteger(), *grupo))
        return falhaColuna(l, u"EMPENHO"_s, kMsgEmpenhoForaDoGrupo);
    return std::nullopt;
}

// ---- liquidations

std::optional<FalhaRegra> liquidacaoData(const ContextoRegra& c, const LinhaRegra& l)
{
    // Both dates must be valid before they are compared, and a liquidation on the commitment's own
    // day passes. A missing commitment is not refused here.
    const QDate data = l.data(u"DATA");
    if (const auto e = empenhoDaLiquidacao(c, l); e && data.isValid() && e->data.isValid() && e->data > data)
        return falhaColuna(l, u"DATA"_s, kMsgLiquidacaoAntesEmpenho);
    return std::nullopt;
}

// Shares regraMovimentoOrgaoDe with the annulments, so both movements refuse an organ on the same
// terms; an unknown commitment leaves the length test alone.
std::optional<FalhaRegra> liquidacaoOrgao(const ContextoRegra& c, const LinhaRegra& l)
{
    const auto e = empenhoDaLiquidacao(c, l);
    return regraMovimentoOrgaoDe(c, l, e ? e->orgao : QString(), u"Órgão"_s);
}

// A rule that reads what the liquidated commitment says of its expense.
using RegraDaDespesaLiquidada = std::function<std::optional<FalhaRegra>(const LinhaRegra&, const DespesaLiquidada&)>;
// Turns a rule over the row and its expense into one the table can hold. The commitment is looked
// up each time the rule runs, and a row whose commitment is not found passes without the inner
// rule being called. The rule is moved into the closure, so the table entry owns it and needs
// nothing from the caller afterwards.
ConferenciaRegra regraMovimentoComEmpenho(RegraDaDespesaLiquidada regra)
{
    return [regra = std::move(regra)](const ContextoRegra& c, const LinhaRegra& l) -> std::optional<FalhaRegra> {
        if (const auto e = empenhoDaLiquidacao(c, l))
            return regra(l, e->despesa());
        return std::nullopt;
    };
}

// Missing, zero and negative values are refused alike, under the caption of the liquidation's own
// field.
std::optional<FalhaRegra> liquidacaoValor(const ContextoRegra&, const LinhaRegra& l)
{
    if (const auto v = l.valor(u"VALOR"); !v || *v <= Currency())
        return falhaColuna(l, u"VALOR"_s, msgCampoRecusado(kRotuloValorLiquidacao));
    return std::nullopt;
}

// The parcel is read as text and converted; toLongLong gives 0 for text that is no number, so
// "abc" falls to the same test as "0" and "-1".
std::optional<FalhaRegra> liquidacaoParcela(const ContextoRegra&, const LinhaRegra& l)
{
    const QString parcela = l.texto(u"PARCELA");
    if (parcela.isEmpty() || parcela.toLongLong() <= 0)
        return falhaColuna(l, u"PARCELA"_s, msgCampoRecusado(kRotuloParcelaLiquidacao));
    return std::nullopt;
}

// ---- reversals of liquidations

std::optional<FalhaRegra> estornoMotivo(const ContextoRegra&, const LinhaRegra& l)
{
    // A reason of exactly kMotivoMinimo characters is enough.
    if (l.texto(u"MOTIVO").size() < kMotivoMinimo)
        return falhaColuna(l, u"MOTIVO"_s, kMsgMotivoCurto);
    return std::nullopt;
}

// A reversal may fall on the day of its liquidation but not before it: for a parcel of 10/03, a
// reversal of 09/03 is refused and one of 10/03 passes.
std::optional<FalhaRegra> estornoData(const ContextoRegra& c, const LinhaRegra& l)
{
    // The parcel reversed: the commitment's parcel of that number.
    const QDate data = l.data(u"DATA");
    // Leaves before the lookup, since without a date there is nothing to compare.
    if (!data.isValid())
        return std::nullopt;
    const auto p = linhaRegistrada(c, u"TBLIQUIDACAO"_s,
                                   {{u"EMPENHO"_s, regraMovimentoCampoOuNulo(l, u"EMPENHO")},
                                    {u"PARCELA"_s, regraMovimentoCampoOuNulo(l, u"PARCELA")}},
                                   {u"DATA"_s});
    // A parcel that is not found is no matter of dates, so the row passes this rule.
    if (!p)
        return std::nullopt;
    const QDate dataParcela = LinhaRegra(*p).data(u"DATA");
    if (dataParcela.isValid() && data < dataParcela)
        return falhaColuna(l, u"DATA"_s, msgEstornoAntesLiquidacao(dataParcela));
    return std::nullopt;
}

// Tests the sign alone; the value is not compared here with what the parcel was liquidated for.
std::optional<FalhaRegra> estornoValor(const ContextoRegra&, const LinhaRegra& l)
{
    if (const auto v = l.valor(u"VALOR"); !v || *v <= Currency())
        return falhaColuna(l, u"VALOR"_s, msgCampoRecusado(kRotuloValorEstorno));
    return std::nullopt;
}

} // namespace

QString msgOrgaoDoEmpenho(const QString& orgao, const QString& nemp, const QString& orgaoEmpenho)
{
    // The three texts go in one arg call, so a "%2" inside one of them would not be taken for a
    // place to fill, as it could be in chained calls.
    return u"O Órgão %1 não é o do Empenho %2 (%3)."_s.arg(orgao, nemp, orgaoEmpenho);
}

// The limits shown repeat the arithmetic of regraMovimentoNoBloco, and the two must change
// together: group 1 reads "1000001 a 1999999".
QString msgCodigoAnulacaoForaDoGrupo(qint64 grupo)
{
    return u"O Código da Anulação deve estar na faixa de numeração do Grupo de Trabalho do Empenho (%1 a %2)."_s
        .arg(grupo * 1000000 + 1)
        .arg(grupo * 1000000 + 999999);
}

// The parcel's date is part of the text, so the person can correct the reversal without opening
// the liquidation.
QString msgEstornoAntesLiquidacao(const QDate& dataLiquidacao)
{
    return u"A data do estorno deve ser maior ou igual que a data da liquidação.\nData da Liquidação: "_s +
           dataLiquidacao.toString(u"dd/MM/yyyy"_s);
}

// The rules are independent: each one that needs the commitment looks it up for itself, so an
// entry can be moved without breaking another, though the order of the refusals changes with it.
std::vector<RegraGravacao> regrasAnulacao()
{
    const QString tabela = u"TBESTORNOEMP"_s;
    return {
        {tabela, u"anulacao.valor-positivo"_s, anulacaoValor},
        {tabela, u"anulacao.data-do-empenho"_s, anulacaoData},
        {tabela, u"anulacao.motivo"_s, anulacaoMotivo},
        {tabela, u"anulacao.orgao-do-empenho"_s, anulacaoOrgao},
        {tabela, u"anulacao.liquidado"_s, anulacaoLiquidado},
        {tabela, u"anulacao.empenho-do-grupo"_s, anulacaoEmpenhoDoGrupo},
        {tabela, u"anulacao.codigo"_s, anulacaoCodigo},
    };
}

// Three kinds of entry meet here. Functions with the table's signature are named directly, those
// that need only the row are wrapped in a lambda that drops the context, and those that need the
// commitment's expense go through regraMovimentoComEmpenho.
std::vector<RegraGravacao> regrasLiquidacao()
{
    const QString tabela = u"TBLIQUIDACAO"_s;
    // The state's own rules follow the session's state, as the window's do.
    return {
        {tabela, u"liquidacao.data-do-empenho"_s, liquidacaoData},
        {tabela, u"liquidacao.nota-apos-liquidacao"_s,
         [](const ContextoRegra&, const LinhaRegra& l) { return notaFiscalAposLiquidacao(l); }},
        {tabela, u"liquidacao.nota-ano-minimo"_s,
         [](const ContextoRegra&, const LinhaRegra& l) { return notaFiscalAnoMinimo(l); }},
        {tabela, u"liquidacao.orgao-do-empenho"_s, liquidacaoOrgao},
        {tabela, u"liquidacao.grupo-folha"_s, grupoFolhaLiquidacao},
        {tabela, u"liquidacao.nota-fiscal"_s, notaFiscalLiquidacao},
        {tabela, u"liquidacao.tipo-documento"_s, documentoLiquidacao},
        {tabela, u"liquidacao.chave-44"_s, [](const ContextoRegra&, const LinhaRegra& l) { return chaveNFe44(l); }},
        {tabela, u"liquidacao.emitente-da-chave"_s,
         regraMovimentoComEmpenho([](const LinhaRegra& l, const DespesaLiquidada& d) {
             // The state is read inside the lambda, when the rule runs, so a table built earlier
             // still follows the session's current state. Taking it into a capture would fix it at
             // the moment the table was built.
             return emitenteDaChave(l, d, kCredorDoEmpenho, ctx().TituloEstado);
         })},
        {tabela, u"liquidacao.chave-do-tipo"_s,
         [](const ContextoRegra&, const LinhaRegra& l) { return chaveDoTipoDocumento(l, ctx().TituloEstado); }},
        {tabela, u"liquidacao.documento-do-elemento"_s,
         regraMovimentoComEmpenho([](const LinhaRegra& l, const DespesaLiquidada& d) {
             return tipoDocumentoDoElemento(l, d, ctx().TituloEstado);
         })},
        {tabela, u"liquidacao.tipo-nota-rn"_s,
         [](const ContextoRegra&, const LinhaRegra& l) { return tipoNotaRioGrandeDoNorte(l, ctx().TituloEstado); }},
        {tabela, u"liquidacao.valor-positivo"_s, liquidacaoValor},
        {tabela, u"liquidacao.parcela"_s, liquidacaoParcela},
    };
}

// The rule's name is the header's constant, so code that singles this rule out shares one spelling
// with the table.
std::vector<RegraGravacao> regrasPagamento()
{
    return {{u"TBCAIXA"_s, kRegraNotaFiscalPagamento, notaFiscalPagamento}};
}

// The date rule is the one that reads another row; a reversal of a parcel that is not found passes
// all three unless its own reason or value fails.
std::vector<RegraGravacao> regrasEstornoLiquidacao()
{
    const QString tabela = u"TBESTORNOLIQ"_s;
    return {
        {tabela, u"estorno-liquidacao.motivo"_s, estornoMotivo},
        {tabela, u"estorno-liquidacao.data-da-liquidacao"_s, estornoData},
        {tabela, u"estorno-liquidacao.valor-positivo"_s, estornoValor},
    };
}

} // namespace tavrin::regras
