/*
 * Lists the payments made in a period against commitments carried over from earlier years, grouped
 * by source of payment. The selection is turned into a query, and the rows drive a landscape
 * report in which the detail band adds payments to fonte_ and subtracts reversals. Each source
 * footer prints that sum, passes it to geral_ and clears it; the summary prints geral_ last. The
 * text for account and document comes from contaDocumento, shared with the report on the year's
 * commitments.
 */
#include "reports/execucao/TQr_Emi_Rel_PagamentoRP.h"

#include "report/DbRowSources.h"
#include "report/Report.h"
#include "reports/execucao/TQr_Emi_Rel_PagamentoEmpenhosNoMes.h"

namespace tavrin {

using namespace report;

namespace {

// Every payment of a carried-over commitment counts, whether or not its
// creditor, órgão, source or account is registered.
const QString kSqlPagamentosRP = QStringLiteral(R"(
select c.CODIGO, c.CODCONTA, c.TPPAGO, c.VL_EMP, c.NEMP_RP, c.ANO_RP, c.PARCELA, c.CHEQUE, c.DOC_DEBAUT, c.DATAMOV,
       c.TPLANCAMENTO, f.NOME, rp.DATA DTEMP, rp.ORGAO, o.DESCR DESCORGAO, rp.ACAO, rp.NDESP, rp.FONTE,
       rp.HISTORICO, coalesce(rp.VALOR_RP_P, 0) + coalesce(rp.VALOR_RP_NP, 0) VALOR_RP, fo.DESCR DESCR_FONTE, p.CONTA
  from TBCAIXA c
  left join TBFORNEC f on f.CPFCNPJ = c.FORNECEDOR
  join TBRESTOSAPG rp on rp.NEMP = c.NEMP_RP and rp.ANO = c.ANO_RP
  left join TBORGAO o on o.CODIGO = rp.ORGAO
  left join TBFONTE fo on fo.CODIGO = c.TPPAGO and fo.ATIVA = 'S' and fo.VERSAO = :versaoFonte
  left join TBPCONTAS p on p.CODIGO = c.CODCONTA and p.TIPOCONTA = '1'
 where c.DATAMOV between :inicio and :fim and c.RD = 2 and c.OE = 2 %1
 order by rp.ORGAO, c.TPPAGO, c.DATAMOV, c.CODIGO)");

} // namespace

// Builds the query for cash entries with OE = 2, where the report on the year's commitments takes
// OE = 1. The join to TBRESTOSAPG uses both number and year, since the same commitment number can
// recur in another year. That join is the one inner join, so the carried-over commitment must
// exist, while the other tables merely add descriptions.
ConsultaRelatorio sqlConsultaPagamentoRP(const SelecaoPagamentoRP& s)
{
    // Text that does not parse as a number, an empty one included, becomes -1; the payments stay
    // listed because the source table is left-joined.
    bool versaoOk = false;
    const int versao = s.versaoFonte.toInt(&versaoOk);
    db::Params p{{QStringLiteral("inicio"), s.inicio},
                 {QStringLiteral("fim"), s.fim},
                 {QStringLiteral("versaoFonte"), versaoOk ? versao : -1}};
    QString cond = condicaoCampo(s.campo, QStringLiteral("rp"), p);
    // The year is that of the carried-over commitment, not of the payment, which the period limits
    // through DATAMOV. Without a year, commitments of all years are taken.
    if (s.ano) {
        cond += QStringLiteral(" and c.ANO_RP = :anoRP");
        p.push_back({QStringLiteral("anoRP"), *s.ano});
    }
    // The account filter travels inside FiltroExecucao together with the scope, so it needs no
    // condition of its own here. That is why deConta is given a second column, also c.CODCONTA.
    FiltroExecucao f;
    f.escopo = s.escopo;
    f.grupoTrabalho = s.grupoTrabalho;
    f.conta = s.conta;
    cond += condicaoEscopo(f, ColunasEscopo::deConta(QStringLiteral("c.CODCONTA"), QStringLiteral("c.CODCONTA")), p);
    return {kSqlPagamentosRP.arg(cond), p};
}

std::shared_ptr<MemoryRowSource> consultaPagamentoRP(db::Database& banco, const SelecaoPagamentoRP& s)
{
    const ConsultaRelatorio c = sqlConsultaPagamentoRP(s);
    return queryRows(banco, c.sql, c.params);
}

TQr_Emi_Rel_PagamentoRP::TQr_Emi_Rel_PagamentoRP(bool historico)
    : FramedReport(HeaderVariant::Subtitle, PageSetup::a4Landscape())
{
    // The layout is built once, here. The callbacks installed by these methods capture `this` and
    // pointers to band elements, so both must stay at their addresses until printing ends.
    documentName = QStringLiteral("TQr_Emi_Rel_PagamentoRP");
    montarCabecalhoColunas();
    montarGrupoFonte();
    montarDetalhe(historico);
    montarResumo();
}

void TQr_Emi_Rel_PagamentoRP::reportStart()
{
    // Starts a run from zero even if the previous one stopped before its footers; impresso_ is
    // left with the last printed total.
    fonte_ = geral_ = {};
}

void TQr_Emi_Rel_PagamentoRP::montarCabecalhoColunas()
{
    Band& h = columnHeader;
    h.name = QStringLiteral("ColumnHeaderBand1");
    h.height = 13;
    const Font f = sans(6.5, true);
    h.text(Col::numero, 0.5, 82, 4, QStringLiteral("Empenho Inscrito em Restos a Pagar"), f, Qt::AlignHCenter);
    h.text(Col::numero, 6, 20, 4, QStringLiteral("Número - Ano"), f);
    h.text(Col::data, 6, 16, 4, QStringLiteral("Data"), f);
    // Starts at 4.5, below the heading that spans the commitment columns, and with a height of 8
    // ends at the rule at 12.5.
    h.text(Col::edu, 4.5, 4, 8, QStringLiteral("E\nD\nU"), sans(4.5, true)).wrapped();
    h.text(Col::sau, 4.5, 4, 8, QStringLiteral("S\nA\nU"), sans(4.5, true)).wrapped();
    h.text(Col::funcional, 6, 37, 4, QStringLiteral("Ação.N Desp.Fonte"), f);
    h.text(Col::favorecido, 6, 60, 4, QStringLiteral("Favorecido"), f);
    h.text(Col::pagamento, 2, 17, 4, QStringLiteral("Data do"), f);
    h.text(Col::pagamento, 6, 17, 4, QStringLiteral("Pagamento"), f);
    h.text(Col::empenhado, 0.5, 46, 4, QStringLiteral("Valor da Despesa"), f, Qt::AlignHCenter);
    h.text(Col::empenhado, 6, 22, 4, QStringLiteral("Empenhado"), f, Qt::AlignRight);
    h.text(Col::pago, 6, 22, 4, QStringLiteral("Pago"), f, Qt::AlignRight);
    h.text(Col::parcela, 0.5, 4, 12, QStringLiteral("P\nA\nR\nC\nE"), sans(4.5, true)).wrapped();
    h.text(Col::estorno, 0.5, 4, 12, QStringLiteral("E\nS\nT\nO\nR"), sans(4.5, true)).wrapped();
    h.text(Col::conta, 6, 34, 4, QStringLiteral("Conta - Documento"), f);
    h.text(Col::controle, 2, 15, 4, QStringLiteral("Controle"), f);
    h.text(Col::controle, 6, 15, 4, QStringLiteral("Financeiro"), f);
    h.line(0, 12.5, page.contentWidth(), 12.5);
}

void TQr_Emi_Rel_PagamentoRP::montarGrupoFonte()
{
    const Font b = sans(7, true);
    // The only group of this report: órgão takes part in the sort but has no header or total.
    Group& g = addGroup(QStringLiteral("TPPAGO"));
    g.header.name = QStringLiteral("QRGroup2");
    g.header.height = 5;
    Element* fonte = &g.header.text(4, 0.5, 200, 4, {}, b).named(QStringLiteral("LB_FONTE"));
    g.header.beforePrint = [this, fonte](Band&) {
        fonte->text = row().text(QStringLiteral("TPPAGO")).trimmed() + QStringLiteral(" - ") +
                      row().text(QStringLiteral("DESCR_FONTE")).trimmed();
    };
    Band& f = g.footer;
    f.name = QStringLiteral("QRBand1");
    f.height = 6;
    f.line(Col::pago, 0.5, Col::pago + 22, 0.5);
    f.text(Col::funcional, 1, 30, 4, QStringLiteral("Total da Fonte"), b);
    Element* codigo = &f.text(Col::funcional + 30, 1, 40, 4, {}, b);
    f.text(Col::pagamento, 1, 17, 4, QStringLiteral("R$"), b, Qt::AlignRight);
    Element* valor = &f.text(Col::pago, 1, 22, 4, {}, b, Qt::AlignRight).named(QStringLiteral("LB_TF_VL_PAGO"));
    // Printing and carrying forward happen together, before afterPrint clears fonte_. geral_ is
    // the sum of the printed source totals, so it does not depend on how many groups the rows fall
    // into: 800, 200 and -50 give 950. The callback adds, so it must run once per footer.
    f.beforePrint = [this, codigo, valor](Band&) {
        codigo->text = row().text(QStringLiteral("TPPAGO")).trimmed();
        valor->text = fonte_.format(report::kMascaraMoeda);
        geral_ += fonte_;
    };
    f.afterPrint = [this](Band&) { fonte_ = {}; };
}

void TQr_Emi_Rel_PagamentoRP::montarDetalhe(bool historico)
{
    Band& d = detail;
    d.name = QStringLiteral("DetailBand1");
    d.height = historico ? 9 : 4.5;
    const Font f = sans(6.5);
    Element* numero = &d.text(Col::numero, 0, 20, 4, {}, f);
    d.field(Col::data, 0, 16, 4, QStringLiteral("DTEMP"), {}, f);
    // EDUCACAO and SAUDE are not carried by the carried-over commitments: both print blank.
    Element* funcional = &d.text(Col::funcional, 0, 37, 4, {}, f).named(QStringLiteral("LB_FUNCIONAL"));
    d.field(Col::favorecido, 0, 64, 4, QStringLiteral("NOME"), {}, f);
    d.field(Col::pagamento, 0, 17, 4, QStringLiteral("DATAMOV"), {}, f);
    // VALOR_RP is the sum of two columns, each with null replaced by 0 in the query. A null and
    // 300 therefore give 300; without the replacement, SQL would make the whole sum null.
    d.field(Col::empenhado, 0, 22, 4, QStringLiteral("VALOR_RP"), report::kMascaraMoeda, f, Qt::AlignRight);
    d.field(Col::pago, 0, 22, 4, QStringLiteral("VL_EMP"), report::kMascaraMoeda, f, Qt::AlignRight);
    d.field(Col::parcela, 0, 6, 4, QStringLiteral("PARCELA"), QStringLiteral("00"), f);
    Element* ep = &d.text(Col::estorno, 0, 6, 4, {}, f).named(QStringLiteral("LB_EP"));
    Element* conta = &d.text(Col::conta, 0, 36, 4, {}, f).named(QStringLiteral("LB_CONTA"));
    d.field(Col::controle, 0, 15, 4, QStringLiteral("CODIGO"), QStringLiteral("0000000"), f);
    // The history takes the second line, at 4.5, and the width left to the right of its label; the
    // band height of 9 set above makes room for it.
    if (historico) {
        d.text(Col::funcional, 4.5, 15, 4, QStringLiteral("Histórico:"), sans(6.5, true));
        d.field(Col::funcional + 15, 4.5, page.contentWidth() - Col::funcional - 15, 4, QStringLiteral("HISTORICO"), {},
                f);
    }
    d.beforePrint = [this, numero, funcional, ep, conta](Band&) {
        const Row& r = row();
        // Number and year together identify the commitment, as in the join. The number is printed
        // without leading zeros, for example "15 - 2019".
        numero->text = QString::number(r.integer(QStringLiteral("NEMP_RP"))) + QStringLiteral(" - ") +
                       r.text(QStringLiteral("ANO_RP")).trimmed();
        funcional->text = r.text(QStringLiteral("ACAO")).trimmed() + QLatin1Char('.') +
                          r.text(QStringLiteral("NDESP")).trimmed() + QLatin1Char('.') +
                          r.text(QStringLiteral("FONTE")).trimmed();
        const Currency v = r.currency(QStringLiteral("VL_EMP"));
        // The stored amount prints unsigned in both cases; the "N" or "S" mark tells the reader
        // which way it counts. Payments of 500 and 300 with a reversal of 100 give a source total
        // of 700. Any value other than 1 is treated as a reversal.
        if (r.integer(QStringLiteral("TPLANCAMENTO")) == 1) {
            ep->text = QStringLiteral("N");
            fonte_ += v;
        } else {
            ep->text = QStringLiteral("S");
            fonte_ -= v;
        }
        conta->text = contaDocumento(r.text(QStringLiteral("CONTA")), r.text(QStringLiteral("CHEQUE")),
                                     r.text(QStringLiteral("DOC_DEBAUT")));
    };
}

void TQr_Emi_Rel_PagamentoRP::montarResumo()
{
    Band& s = summary;
    s.name = QStringLiteral("SummaryBand1");
    s.height = 7;
    s.line(Col::pago, 0.5, Col::pago + 22, 0.5);
    s.text(Col::pagamento - 20, 1.5, 37, 4, QStringLiteral("Total Geral R$"), sans(7, true), Qt::AlignRight);
    Element* total = &s.text(Col::pago, 1.5, 22, 4, {}, sans(7, true), Qt::AlignRight);
    frame.addSignatureBlock(s, 8);
    // Runs after the last source footer has added its share; printed earlier, the total would lack
    // that source. The copy in impresso_ outlives the reset in afterPrint.
    s.beforePrint = [this, total](Band&) {
        total->text = geral_.format(report::kMascaraMoeda);
        impresso_ = geral_;
    };
    s.afterPrint = [this](Band&) { geral_ = {}; };
}

} // namespace tavrin
