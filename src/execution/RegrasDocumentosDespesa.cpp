/*
 * Save rules for the documents of an expense: the commitment, its liquidation and its payment row.
 * Each rule takes the line about to be saved and returns nothing to let it pass, or a failure with
 * the column, the value and the message. The liquidation rules first load the commitment through
 * empenhoDaLiquidacao and pass when it is not registered, so they do not report a missing
 * commitment themselves. Registered data is read through the rule context, and the rules keep no
 * state of their own between calls.
 */
#include "execution/RegrasDocumentosDespesa.h"

#include "core/CamposGravacao.h"
#include "core/Funcoes.h"
#include "execution/DotacaoEmpenho.h"
#include "execution/Empenho.h"
#include "execution/Liquidacao.h"
#include "execution/PagamentoEmpenho.h"
#include "execution/RestosAPagar.h"
#include "kit/CampoRecusado.h"
#include "treasury/RestosAPagarCaixa.h"

namespace tavrin::regras {

namespace {

// The natures whose commitment is owed to the entity itself: the
// appropriation's lookup makes the entity the creditor, with type 3.
const QStringList kNaturezasFolha{"319001", "319003", "319004", "319009", "319011", "319016", "319034", "339004"};

// Builds a refusal from a column, the value shown for it and the message; the first member of the
// result stays empty.
FalhaRegra falha(const QString& coluna, const QString& valor, const QString& mensagem)
{
    return FalhaRegra{QString(), coluna, valor, mensagem};
}

// Lets a lookup run on a line that lacks the column by searching for 0. A column that is present
// but null is passed on as null, not turned into 0.
db::Value campoOuZero(const LinhaRegra& l, QStringView coluna)
{
    const db::Value* v = l.campo(coluna);
    return v ? *v : db::Value(0);
}

// The managing unit of an organ, as the road has the organ.
QString unidadeDoOrgao(const ContextoRegra& c, const QString& orgao)
{
    const auto o = linhaRegistrada(c, QStringLiteral("TBORGAO"), {{QStringLiteral("CODIGO"), orgao}},
                                   {QStringLiteral("UND_GESTORA")});
    // An organ that is not registered gives an empty unit, which callers must expect.
    return o ? LinhaRegra(*o).texto(u"UND_GESTORA") : QString();
}

// Fills only the three fields set here, so that the payroll predicates written for Empenho can
// also judge a commitment read for a liquidation. A predicate that came to read another field
// would see its default.
Empenho comoEmpenho(const EmpenhoLiquidado& e)
{
    Empenho r;
    r.NDESP = e.ndesp;
    r.SUBELEMENTO = e.subelemento;
    r.TPEMPENHO = e.tpEmpenho;
    return r;
}

} // namespace

// Only natures whose first six digits are in kNaturezasFolha are held to this rule: 31901101 is
// cut to 319011 and checked, while 33903000 gives 339030 and passes at once.
std::optional<FalhaRegra> folhaDaEntidade(const ContextoRegra& c, const LinhaRegra& l)
{
    if (!kNaturezasFolha.contains(l.texto(u"NDESP").left(6)))
        return std::nullopt;
    const QString unidade = unidadeDoOrgao(c, l.texto(u"ORGAO"));
    // The path runs from organ to managing unit to the entity's CNPJ. A break anywhere leaves the
    // CNPJ empty, and the test below then refuses the line instead of matching an empty creditor
    // against it.
    const auto empresa = unidade.isEmpty()
                             ? std::nullopt
                             : linhaRegistrada(c, QStringLiteral("TBEMPRESA"),
                                               {{QStringLiteral("UND_GESTORA"), unidade}}, {QStringLiteral("CNPJ")});
    const QString cnpj = empresa ? LinhaRegra(*empresa).texto(u"CNPJ") : QString();
    if (l.texto(u"TPCREDOR") == u"3" && !cnpj.isEmpty() && l.texto(u"FORNECEDOR") == cnpj)
        return std::nullopt;
    // The refused value joins creditor and type, since either one alone can cause the refusal.
    return falha(QStringLiteral("FORNECEDOR"), l.texto(u"FORNECEDOR") + QStringLiteral(" tipo ") + l.texto(u"TPCREDOR"),
                 kMsgDespesaPessoal);
}

std::optional<FalhaRegra> subelementoStnEmpenho(const ContextoRegra& c, const LinhaRegra& l)
{
    const QString stn = l.texto(u"SUBELEMENTO_STN");
    // A nature the year lacks offers no list to hold the sub-element to: the
    // references' refusal names the nature itself.
    if (!stn.isEmpty() && !registrado(c, QStringLiteral("TBNDESP"), {{QStringLiteral("CODIGO"), l.texto(u"NDESP")}}))
        return std::nullopt;
    // The registration check above uses the whole nature, but the sub-element list is looked up by
    // its first six digits.
    const QString natureza = l.texto(u"NDESP").left(6);
    // An empty sub-element is refused before any lookup. The remembered answer is keyed by nature
    // and sub-element together, because the same sub-element may be accepted under one nature and
    // refused under another.
    if (stn.isEmpty() || respostaLembrada(c, QStringLiteral("stn-recusado|%1|%2").arg(natureza, stn),
                                          [&] { return subelementoStnRecusado(c.banco, natureza, stn, c.transacao); }))
        return falha(QStringLiteral("SUBELEMENTO_STN"), stn, regra_empenho::kSubelementoStn);
    return std::nullopt;
}

std::optional<FalhaRegra> subelementoStnResto(const ContextoRegra&, const LinhaRegra& l)
{
    // A resto keeps the national sub-element of its commitment's year, which
    // this year's list need not hold.
    if (!codigoCompleto(l.texto(u"SUBELEMENTO_STN"), 2))
        return falha(QStringLiteral("SUBELEMENTO_STN"), l.texto(u"SUBELEMENTO_STN"), kMsgInformeSubelementoStn);
    return std::nullopt;
}

// Compares two values of the line itself, without reading the database. A missing amount counts as
// zero, but a missing balance is refused. A balance equal to the amount passes: 500.00 covers
// 500.00, while 499.99 does not.
std::optional<FalhaRegra> saldoDaFicha(const ContextoRegra&, const LinhaRegra& l)
{
    const auto saldo = l.valor(u"VL_SDFICHA");
    const Currency valor = l.valor(u"VALOR").value_or(Currency());
    if (saldo && *saldo >= valor)
        return std::nullopt;
    return falha(QStringLiteral("VL_SDFICHA"), saldo ? saldo->format() : QString(), kMsgSaldoFichaInsuficiente);
}

// Loads what the liquidation rules need to know of the commitment named in EMPENHO, or nothing
// when it is not registered.
std::optional<EmpenhoLiquidado> empenhoDaLiquidacao(const ContextoRegra& c, const LinhaRegra& l)
{
    const auto e = linhaRegistrada(
        c, QStringLiteral("TBEMPENHO"), {{QStringLiteral("NEMP"), campoOuZero(l, u"EMPENHO")}},
        {QStringLiteral("NDESP"), QStringLiteral("SUBELEMENTO"), QStringLiteral("TPMETA"), QStringLiteral("TPEMPENHO"),
         QStringLiteral("ORGAO"), QStringLiteral("FORNECEDOR"), QStringLiteral("DATA")});
    if (!e)
        return std::nullopt;
    const LinhaRegra r(*e);
    // The values are positional and must follow the member order of EmpenhoLiquidado; the unit
    // comes last and is filled in below, since it needs the organ just read.
    EmpenhoLiquidado x{r.texto(u"NDESP"), r.texto(u"SUBELEMENTO"), r.texto(u"TPMETA"), r.texto(u"TPEMPENHO"),
                       r.texto(u"ORGAO"), r.texto(u"FORNECEDOR"),  r.data(u"DATA"),    QString()};
    x.unidade = unidadeDoOrgao(c, x.orgao);
    return x;
}

std::optional<FalhaRegra> grupoFolhaLiquidacao(const ContextoRegra& c, const LinhaRegra& l)
{
    const auto e = empenhoDaLiquidacao(c, l);
    if (!e)
        return std::nullopt;
    const QString grupo = l.texto(u"GRUPOFOLHA");
    // A commitment that is no payroll names no group, or one of its unit's
    // (a group a payroll liquidation left): never one the unit lacks.
    const bool comGrupo = liquidacaoComGrupoFolha(comoEmpenho(*e));
    // Only an empty group on a commitment that needs none passes here. A filled group goes on to
    // the lookup whatever the commitment is.
    if (!comGrupo && grupo.isEmpty())
        return std::nullopt;
    // The group is picked from the unit's registered ones.
    if (!grupo.isEmpty() &&
        registrado(c, QStringLiteral("TBGRUPOFOLHA"),
                   {{QStringLiteral("CODIGO"), grupo}, {QStringLiteral("UND_GESTORA"), e->unidade}}))
        return std::nullopt;
    // Reached by a payroll liquidation without a group, and by any group not registered under the
    // commitment's own unit.
    return falha(QStringLiteral("GRUPOFOLHA"), grupo, msgCampoRecusado(kRotuloGrupoFolha, kMsgInformeGrupoFolha));
}

std::optional<FalhaRegra> documentoLiquidacao(const ContextoRegra& c, const LinhaRegra& l)
{
    const auto e = empenhoDaLiquidacao(c, l);
    if (!e)
        return std::nullopt;
    // A payroll commitment's own liquidation, written when the commitment is
    // saved, names no document (0); the liquidation window always names one.
    const bool liquidadoAoEmpenhar = empenhoDeFolha(comoEmpenho(*e)) && e->tpEmpenho != u"2";
    // The presence test must come first, as it guards the dereference of the field. A stored 0
    // passes only for a payroll commitment whose type is not 2; an absent TIPO_NF is refused even
    // then.
    if (!l.tem(u"TIPO_NF") || (l.campo(u"TIPO_NF")->asInt() <= 0 && !liquidadoAoEmpenhar))
        return falha(QStringLiteral("TIPO_NF"), l.texto(u"TIPO_NF"), kMsgInformeTipoDocumento);
    return std::nullopt;
}

std::optional<FalhaRegra> notaFiscalLiquidacao(const ContextoRegra& c, const LinhaRegra& l)
{
    const auto e = empenhoDaLiquidacao(c, l);
    // The element is the fifth and sixth digits of the nature: 33903900 gives 39. Goal type 8 is
    // exempt even when element and sub-element require an invoice.
    if (!e || !ExigeNotaFiscal(e->ndesp.mid(4, 2), e->subelemento) || e->tpMeta == u"8")
        return std::nullopt;
    const auto valorNota = l.valor(u"VALOR_NF");
    // The number needs at least two characters, so "7" is refused and "07" accepted. Any missing
    // part of the invoice is reported on NUMERONF.
    if (l.texto(u"NUMERONF").size() < 2 || l.texto(u"SERIENF").isEmpty() || !l.data(u"DATANF").isValid() ||
        !valorNota || *valorNota <= Currency())
        return falha(QStringLiteral("NUMERONF"), l.texto(u"NUMERONF"), kMsgNotaObrigatoria);
    return std::nullopt;
}

std::optional<FalhaRegra> notaFiscalPagamento(const ContextoRegra& c, const LinhaRegra& l)
{
    // A commitment's payment or its reversal (RD 2, OE 1) carries the
    // invoice its element and sub-element require, as its liquidation does.
    const db::Value* rd = l.campo(u"RD");
    const db::Value* oe = l.campo(u"OE");
    // Other cash rows leave here, so the commitment is looked up only for RD 2 with OE 1. The null
    // tests come before the integer reads.
    if (!rd || rd->isNull() || rd->asInt() != 2 || !oe || oe->isNull() || oe->asInt() != 1 || !l.tem(u"NEMP"))
        return std::nullopt;
    const auto e = linhaRegistrada(c, QStringLiteral("TBEMPENHO"), {{QStringLiteral("NEMP"), *l.campo(u"NEMP")}},
                                   {QStringLiteral("NDESP"), QStringLiteral("SUBELEMENTO"), QStringLiteral("TPMETA")});
    if (!e)
        return std::nullopt;
    const LinhaRegra empenho(*e);
    if (!ExigeNotaFiscal(empenho.texto(u"NDESP").mid(4, 2), empenho.texto(u"SUBELEMENTO")) ||
        empenho.texto(u"TPMETA") == u"8")
        return std::nullopt;
    // Same demands as for the liquidation except the invoice amount, which is not checked on a
    // payment row.
    if (l.texto(u"NUMERONF").size() < 2 || l.texto(u"SERIENF").isEmpty() || !l.data(u"DATANF").isValid())
        return falha(QStringLiteral("NUMERONF"), l.texto(u"NUMERONF"), kMsgNotaPagamentoObrigatoria);
    return std::nullopt;
}

// True means refused. An incomplete code is refused before the list is read.
bool subelementoStnRecusado(db::Database& banco, const QString& natureza, const QString& stn, db::Transaction*)
{
    if (!codigoCompleto(stn, 2))
        return true;
    const QStringList lista = subelementosStn(banco, natureza);
    // A nature with an empty list accepts any complete code, as there is nothing to compare it
    // with.
    return !lista.isEmpty() && !lista.contains(stn);
}

} // namespace tavrin::regras
