#include "execution/RegrasDocumentosDespesa.h"

#include "core/CamposGravacao.h"
#include "core/Funcoes.h"
#include "db/Query.h"
#include "execution/DotacaoEmpenho.h"
#include "execution/Empenho.h"
#include "execution/Liquidacao.h"
#include "execution/RestosAPagar.h"
#include "treasury/RestosAPagarCaixa.h"

namespace tavrin::regras {

namespace {

const QString kSqlCnpjDaUnidade = QStringLiteral(R"(
select u.CNPJ from TBORGAO o join TBEMPRESA u on u.UND_GESTORA = o.UND_GESTORA where o.CODIGO = :orgao)");
const QString kSqlEmpenhoDaLiquidacao = QStringLiteral(R"(
select e.NDESP, e.SUBELEMENTO, e.TPMETA, e.TPEMPENHO, o.UND_GESTORA
  from TBEMPENHO e left join TBORGAO o on o.CODIGO = e.ORGAO where e.NEMP = :nemp)");
const QString kSqlRestoDaLiquidacao =
    QStringLiteral(R"(select NDESP, SUBELEMENTO, TPMETA from TBRESTOSAPG where NEMP = :nemp and ANO = :ano)");
const QString kSqlGrupoFolhaDaUnidade =
    QStringLiteral(R"(select count(*) from TBGRUPOFOLHA where CODIGO = :codigo and UND_GESTORA = :ug)");

// The natures whose commitment is owed to the entity itself: the
// appropriation's lookup makes the entity the creditor, with type 3.
const QStringList kNaturezasFolha{"319001", "319003", "319004", "319009", "319011", "319016", "319034", "339004"};

FalhaRegra falha(const QString& coluna, const QString& valor, const QString& mensagem)
{
    return FalhaRegra{QString(), coluna, valor, mensagem};
}

void abrir(db::Query& q, const QString& sql, const db::Params& p)
{
    q.setSql(sql);
    q.bind(p);
    q.open();
}

db::Value campoOuZero(const LinhaRegra& l, QStringView coluna)
{
    const db::Value* v = l.campo(coluna);
    return v ? *v : db::Value(0);
}

QString texto(const db::Query& q, int i)
{
    return q.field(i).asString().trimmed();
}

// The invoice of a liquidation whose element and sub-element require one
// (a goal of kind 8 excepted): number of two characters or more, series,
// date and a value above zero.
bool notaFiscalIncompleta(const LinhaRegra& l, const QString& ndesp, const QString& subelemento, const QString& tpMeta)
{
    if (!ExigeNotaFiscal(ndesp.mid(4, 2), subelemento) || tpMeta == u"8")
        return false;
    const auto valorNota = l.valor(u"VALOR_NF");
    return l.texto(u"NUMERONF").size() < 2 || l.texto(u"SERIENF").isEmpty() || !l.data(u"DATANF").isValid() ||
           !valorNota || *valorNota <= Currency();
}

std::optional<FalhaRegra> folhaDaEntidade(const ContextoRegra& c, const LinhaRegra& l)
{
    if (!kNaturezasFolha.contains(l.texto(u"NDESP").left(6)))
        return std::nullopt;
    const auto unidade = primeiraLinha(c, kSqlCnpjDaUnidade, {{QStringLiteral("orgao"), l.texto(u"ORGAO")}});
    const QString cnpj = unidade ? unidade->front().asString().trimmed() : QString();
    if (l.texto(u"TPCREDOR") == u"3" && !cnpj.isEmpty() && l.texto(u"FORNECEDOR") == cnpj)
        return std::nullopt;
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
    const QString natureza = l.texto(u"NDESP").left(6);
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

std::optional<FalhaRegra> saldoDaFicha(const ContextoRegra&, const LinhaRegra& l)
{
    const auto saldo = l.valor(u"VL_SDFICHA");
    const Currency valor = l.valor(u"VALOR").value_or(Currency());
    if (saldo && *saldo >= valor)
        return std::nullopt;
    return falha(QStringLiteral("VL_SDFICHA"), saldo ? saldo->format() : QString(), kMsgSaldoFichaInsuficiente);
}

struct EmpenhoLiquidado {
    bool achado = false;
    QString ndesp, subelemento, tpMeta, tpEmpenho, unidade;
};

EmpenhoLiquidado empenhoDaLiquidacao(const ContextoRegra& c, const LinhaRegra& l)
{
    db::Query q(c.banco, c.transacao);
    abrir(q, kSqlEmpenhoDaLiquidacao, {{QStringLiteral("nemp"), campoOuZero(l, u"EMPENHO")}});
    if (q.isEmpty())
        return {};
    return {true, texto(q, 0), texto(q, 1), texto(q, 2), texto(q, 3), texto(q, 4)};
}

Empenho comoEmpenho(const EmpenhoLiquidado& e)
{
    Empenho r;
    r.NDESP = e.ndesp;
    r.SUBELEMENTO = e.subelemento;
    r.TPEMPENHO = e.tpEmpenho;
    return r;
}

std::optional<FalhaRegra> grupoFolhaLiquidacao(const ContextoRegra& c, const LinhaRegra& l)
{
    const EmpenhoLiquidado e = empenhoDaLiquidacao(c, l);
    if (!e.achado || !liquidacaoComGrupoFolha(comoEmpenho(e)))
        return std::nullopt;
    const QString grupo = l.texto(u"GRUPOFOLHA");
    // The group is picked from the unit's registered ones.
    if (!grupo.isEmpty() &&
        c.banco.value(kSqlGrupoFolhaDaUnidade, {{QStringLiteral("codigo"), grupo}, {QStringLiteral("ug"), e.unidade}},
                      c.transacao)
                .asInt() > 0)
        return std::nullopt;
    return falha(QStringLiteral("GRUPOFOLHA"), grupo, kMsgInformeGrupoFolha);
}

std::optional<FalhaRegra> documentoLiquidacao(const ContextoRegra& c, const LinhaRegra& l)
{
    const EmpenhoLiquidado e = empenhoDaLiquidacao(c, l);
    if (!e.achado)
        return std::nullopt;
    // A payroll commitment's own liquidation, written when the commitment is
    // saved, names no document (0); the liquidation window always names one.
    const bool liquidadoAoEmpenhar = empenhoDeFolha(comoEmpenho(e)) && e.tpEmpenho != u"2";
    if (!l.tem(u"TIPO_NF") || (l.campo(u"TIPO_NF")->asInt() <= 0 && !liquidadoAoEmpenhar))
        return falha(QStringLiteral("TIPO_NF"), l.texto(u"TIPO_NF"), kMsgInformeTipoDocumento);
    return std::nullopt;
}

std::optional<FalhaRegra> notaFiscalLiquidacao(const ContextoRegra& c, const LinhaRegra& l)
{
    const EmpenhoLiquidado e = empenhoDaLiquidacao(c, l);
    if (e.achado && notaFiscalIncompleta(l, e.ndesp, e.subelemento, e.tpMeta))
        return falha(QStringLiteral("NUMERONF"), l.texto(u"NUMERONF"), kMsgNotaObrigatoria);
    return std::nullopt;
}

std::optional<FalhaRegra> documentoLiquidacaoResto(const ContextoRegra& c, const LinhaRegra& l)
{
    if (!l.tem(u"TIPO_NF") || l.campo(u"TIPO_NF")->asInt() <= 0)
        return falha(QStringLiteral("TIPO_NF"), l.texto(u"TIPO_NF"), kMsgInformeTipoDocumento);
    db::Query r(c.banco, c.transacao);
    abrir(r, kSqlRestoDaLiquidacao,
          {{QStringLiteral("nemp"), campoOuZero(l, u"EMPENHO")}, {QStringLiteral("ano"), l.texto(u"ANO")}});
    if (!r.isEmpty() && notaFiscalIncompleta(l, texto(r, 0), texto(r, 1), texto(r, 2)))
        return falha(QStringLiteral("NUMERONF"), l.texto(u"NUMERONF"), kMsgNotaObrigatoriaRP);
    return std::nullopt;
}

std::optional<FalhaRegra> contaDoAnoDoResto(const ContextoRegra& c, const LinhaRegra& l)
{
    // A restos payment (or its reversal): RD 2 and OE 2 with the resto's
    // number and year; its retention rows are not.
    if (!l.tem(u"NEMP_RP") || l.texto(u"RD") != u"2" || l.texto(u"OE") != u"2")
        return std::nullopt;
    const QString recusa = recusaContaRP(c.banco, int(campoOuZero(l, u"CHAVE").asInteger()), l.texto(u"ANO_RP"));
    if (recusa.isEmpty())
        return std::nullopt;
    return falha(QStringLiteral("CHAVE"), l.texto(u"CHAVE"), recusa);
}

} // namespace

bool subelementoStnRecusado(db::Database& banco, const QString& natureza, const QString& stn, db::Transaction*)
{
    if (!codigoCompleto(stn, 2))
        return true;
    const QStringList lista = subelementosStn(banco, natureza);
    return !lista.isEmpty() && !lista.contains(stn);
}

const std::vector<RegraGravacao>& regrasDocumentosDespesa()
{
    static const std::vector<RegraGravacao> regras = {
        {QStringLiteral("TBEMPENHO"), QStringLiteral("empenho.folha-da-entidade"), folhaDaEntidade},
        {QStringLiteral("TBEMPENHO"), QStringLiteral("empenho.subelemento-stn"), subelementoStnEmpenho},
        {QStringLiteral("TBEMPENHO"), QStringLiteral("empenho.saldo-da-ficha"), saldoDaFicha},
        {QStringLiteral("TBRESTOSAPG"), QStringLiteral("resto.subelemento-stn"), subelementoStnResto},
        {QStringLiteral("TBLIQUIDACAO"), QStringLiteral("liquidacao.grupo-folha"), grupoFolhaLiquidacao},
        {QStringLiteral("TBLIQUIDACAO"), QStringLiteral("liquidacao.tipo-documento"), documentoLiquidacao},
        {QStringLiteral("TBLIQUIDACAO"), QStringLiteral("liquidacao.nota-fiscal"), notaFiscalLiquidacao},
        {QStringLiteral("TBLIQUIDACAO_RP"), QStringLiteral("liquidacao-resto.documento"), documentoLiquidacaoResto},
        {QStringLiteral("TBCAIXA"), QStringLiteral("pagamento-resto.conta-do-ano"), contaDoAnoDoResto},
    };
    return regras;
}

} // namespace tavrin::regras
