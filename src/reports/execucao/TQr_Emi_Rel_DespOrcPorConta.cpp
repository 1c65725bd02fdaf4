/*
 * Lists the budget payments of one account as a banded report: the query returns the rows already
 * sorted, the detail band prints each row and adds it to two pairs of running sums, and the group
 * footers print and clear them. The constructor only lays out bands and installs callbacks; the
 * values are filled in while printing, through row(). The sums are members shared by those
 * callbacks, so the order detail, footer, reset matters. Row order matters as well, because the
 * groups follow changes in CODCONTA and CHAVE.
 */
#include "reports/execucao/TQr_Emi_Rel_DespOrcPorConta.h"

#include "report/DbRowSources.h"
#include "report/Report.h"

namespace tavrin {

using namespace report;

namespace {

// The creditor's name comes from a subquery limited to one row, so a payment is neither repeated
// when TBFORNEC holds the same CPFCNPJ twice nor dropped when it is absent. The order must begin
// with CODCONTA and CHAVE, the two group columns, or a group would break up into several partial
// totals.
const QString kSqlDespesas = QStringLiteral(R"(
select c.CODCONTA, c.CHAVE, c.NEMP, c.PARCELA, c.FORNECEDOR, c.TPPAGO, c.TPLANCAMENTO, c.TIPO_LAN_REC, c.RETENCAO,
       c.VL_EMP, c.VALOR, c.HISTORICO, c.DATAMOV,
       (select first 1 f.NOME from TBFORNEC f where f.CPFCNPJ = c.FORNECEDOR) NOME,
       p.CODCONTA CONTA_CODCONTA, p.DESCRICAO CONTA_DESCRICAO
  from TBCAIXA c
  left join TBPCONTAS p on p.CODIGO = c.CODCONTA
 where c.DATAMOV between :inicio and :fim and c.RD = 2 and c.OE = 1 and c.CODCONTA = :conta %1
 order by c.CODCONTA, c.CHAVE, c.DATAMOV, c.CODIGO)");

} // namespace

ConsultaRelatorio sqlConsultaDespOrcPorConta(const SelecaoDespOrcPorConta& s)
{
    db::Params p{
        {QStringLiteral("inicio"), s.inicio}, {QStringLiteral("fim"), s.fim}, {QStringLiteral("conta"), s.conta}};
    QString cond;
    if (s.soEstorno)
        cond += QStringLiteral(" and c.TPLANCAMENTO = 2");
    // Runs before p is copied into the result, so that whatever the scope condition binds travels
    // with the SQL text.
    cond += condicaoEscopo(s.escopo, s.grupoTrabalho, ColunasEscopo::deConta(QStringLiteral("c.CODCONTA")), p);
    return {kSqlDespesas.arg(cond), p};
}

std::shared_ptr<MemoryRowSource> consultaDespOrcPorConta(db::Database& banco, const SelecaoDespOrcPorConta& s)
{
    const ConsultaRelatorio c = sqlConsultaDespOrcPorConta(s);
    return queryRows(banco, c.sql, c.params);
}

// The pair (1, 1) gives "Ordinária", (1, 3) gives "Dedução" and (2, 3) gives "Estorno", since a
// reversal is recognised whatever its tipoLanRec. A pair such as (1, 0) or (3, 1) falls through to
// the blank.
QString tipoDespesaConta(int tpLancamento, int tipoLanRec)
{
    if (tpLancamento == 1 && tipoLanRec == 1)
        return QStringLiteral("Ordinária");
    if (tpLancamento == 2)
        return QStringLiteral("Estorno");
    if (tpLancamento == 1 && tipoLanRec > 1)
        return QStringLiteral("Dedução");
    return {};
}

TQr_Emi_Rel_DespOrcPorConta::TQr_Emi_Rel_DespOrcPorConta(bool historico) : FramedReport(HeaderVariant::Subtitle)
{
    documentName = QStringLiteral("TQr_Emi_Rel_DespOrcPorConta");
    montarCabecalhoColunas();
    // The groups are added from the outside in, CODCONTA and then CHAVE, matching the sort order
    // of the query.
    montarGrupos();
    montarDetalhe(historico);
    summary.name = QStringLiteral("SummaryBand1");
    frame.addSignatureBlock(summary, 2);
}

void TQr_Emi_Rel_DespOrcPorConta::reportStart()
{
    // Drops sums left over from a run that stopped before its footers. impressoConta_ is not
    // touched, so the last printed account total stays readable.
    despesa_ = conta_ = {};
}

void TQr_Emi_Rel_DespOrcPorConta::montarCabecalhoColunas()
{
    Band& h = columnHeader;
    h.name = QStringLiteral("ColumnHeaderBand1");
    h.height = 10;
    const Font f = sans(6.5, true);
    h.text(Col::chave, 1, 14, 4, QStringLiteral("Código"), f);
    h.text(Col::chave, 5, 14, 4, QStringLiteral("da Desp"), f);
    h.text(Col::empenho, 1, 22, 4, QStringLiteral("Nº Empenho"), f);
    h.text(Col::empenho, 5, 22, 4, QStringLiteral("Parcela Emp."), f);
    h.text(Col::favorecido, 5, 60, 4, QStringLiteral("Favorecido"), f);
    h.text(Col::fonte, 5, 10, 4, QStringLiteral("Fonte"), f);
    h.text(Col::tipo, 5, 17, 4, QStringLiteral("Tipo"), f);
    h.text(Col::retencao, 5, 15, 4, QStringLiteral("Retenção"), f);
    // Spans both amount columns: 2 × 26 = 52, from 138 to 190.
    h.text(Col::bruto, 1, 2 * Col::largura, 4, QStringLiteral("Valor da Despesa"), f, Qt::AlignHCenter);
    h.text(Col::bruto, 5, Col::largura, 4, QStringLiteral("Bruto"), f, Qt::AlignRight);
    h.text(Col::liquido, 5, Col::largura, 4, QStringLiteral("Líquido"), f, Qt::AlignRight);
    h.line(0, 9.5, page.contentWidth(), 9.5);
}

void TQr_Emi_Rel_DespOrcPorConta::montarGrupos()
{
    const Font b = sans(7, true);
    // Builds a total footer for either group. The inner callbacks capture by value because they
    // run long after this function's locals are gone; `valores` points at a member, so the report
    // object must stay at the same address.
    auto totais = [&](Band& f, const QString& rotulo, Dois* valores) {
        f.height = 6;
        f.line(Col::bruto, 0.5, page.contentWidth(), 0.5);
        f.text(Col::favorecido, 1, 60, 4, rotulo, b);
        f.text(Col::retencao, 1, 15, 4, QStringLiteral("R$"), b, Qt::AlignRight);
        Element* bruto = &f.text(Col::bruto, 1, Col::largura, 4, {}, b, Qt::AlignRight);
        Element* liquido = &f.text(Col::liquido, 1, Col::largura, 4, {}, b, Qt::AlignRight);
        f.beforePrint = [valores, bruto, liquido](Band&) {
            bruto->text = (*valores)[0].format(report::kMascaraMoeda);
            liquido->text = (*valores)[1].format(report::kMascaraMoeda);
        };
        // Cleared after printing, so the next group starts from zero; clearing earlier would print
        // a zero total.
        f.afterPrint = [valores](Band&) { *valores = {}; };
    };
    {
        Group& g = addGroup(QStringLiteral("CODCONTA"));
        g.startNewPage = true;
        g.header.name = QStringLiteral("QRGroup1");
        g.header.height = 5;
        Element* conta = &g.header.text(0, 0.5, 190, 4, {}, b).named(QStringLiteral("LB_CONTA"));
        g.header.beforePrint = [this, conta](Band&) {
            const Row& r = row();
            conta->text = formatValue(r[QStringLiteral("CODCONTA")], QStringLiteral("00000")) + QStringLiteral(" - ") +
                          r.text(QStringLiteral("CONTA_CODCONTA")).trimmed() + QStringLiteral(" - ") +
                          r.text(QStringLiteral("CONTA_DESCRICAO")).trimmed();
        };
        g.footer.name = QStringLiteral("QRBand3");
        totais(g.footer, QStringLiteral("Total da Conta"), &conta_);
        // Keeps the callback set by totais and wraps it, since assigning beforePrint replaces the
        // previous one. The copy into impressoConta_ has to happen here, before afterPrint clears
        // conta_.
        auto antes = g.footer.beforePrint;
        g.footer.beforePrint = [this, antes](Band& band) {
            antes(band);
            impressoConta_ = conta_;
        };
    }
    Group& g = addGroup(QStringLiteral("CHAVE"));
    g.header.name = QStringLiteral("QRGroup2");
    g.header.height = 0; // only delimits the expense code's total
    g.footer.name = QStringLiteral("QRBand2");
    totais(g.footer, QStringLiteral("Total da Despesa"), &despesa_);
}

void TQr_Emi_Rel_DespOrcPorConta::montarDetalhe(bool historico)
{
    Band& d = detail;
    d.name = QStringLiteral("DetailBand1");
    // The second text line starts at 4.5, so the band doubles to 9 when the history is printed.
    d.height = historico ? 9 : 4.5;
    const Font f = sans(6.5);
    d.field(Col::chave, 0, 14, 4, QStringLiteral("CHAVE"), QStringLiteral("00000"), f);
    Element* empenho = &d.text(Col::empenho, 0, 22, 4, {}, f).named(QStringLiteral("LB_EMP"));
    d.field(Col::favorecido, 0, 60, 4, QStringLiteral("NOME"), {}, f).named(QStringLiteral("LB_DESCRICAO"));
    d.field(Col::fonte, 0, 10, 4, QStringLiteral("TPPAGO"), {}, f);
    Element* tipo = &d.text(Col::tipo, 0, 17, 4, {}, f).named(QStringLiteral("LB_TIPO"));
    Element* retencao = &d.text(Col::retencao, 0, 15, 4, {}, f).named(QStringLiteral("LB_RET"));
    d.field(Col::bruto, 0, Col::largura, 4, QStringLiteral("VL_EMP"), report::kMascaraMoeda, f, Qt::AlignRight);
    d.field(Col::liquido, 0, Col::largura, 4, QStringLiteral("VALOR"), report::kMascaraMoeda, f, Qt::AlignRight);
    if (historico) {
        d.text(Col::empenho, 4.5, 15, 4, QStringLiteral("Histórico:"), sans(6.5, true));
        d.field(Col::empenho + 15, 4.5, page.contentWidth() - Col::empenho - 15, 4, QStringLiteral("HISTORICO"), {}, f);
    }
    // Fills the texts that need more than one column or a translation, then accumulates; the
    // footers depend on this having run for the rows of their group.
    d.beforePrint = [this, empenho, tipo, retencao](Band&) {
        const Row& r = row();
        empenho->text = formatValue(r[QStringLiteral("NEMP")], QStringLiteral("0000000")) + QStringLiteral(" - ") +
                        formatValue(r[QStringLiteral("PARCELA")], QStringLiteral("00"));
        tipo->text = tipoDespesaConta(int(r.integer(QStringLiteral("TPLANCAMENTO"))),
                                      int(r.integer(QStringLiteral("TIPO_LAN_REC"))));
        // Anything other than "S" after trimming, a blank included, prints "Não".
        retencao->text = r.text(QStringLiteral("RETENCAO")).trimmed() == QLatin1String("S") ? QStringLiteral("Sim")
                                                                                            : QStringLiteral("Não");
        // Every row adds as stored, a reversal too (the "Só Estorno" totals are positive).
        const Dois v{r.currency(QStringLiteral("VL_EMP")), r.currency(QStringLiteral("VALOR"))};
        // Both levels add the row directly, so neither footer feeds the other. With 100/90 and
        // 50/50 under one code and 30/30 under the next, the code totals are 150/140 and 30/30,
        // and the account total is 180/170.
        for (int k = 0; k < 2; ++k) {
            despesa_[k] += v[k];
            conta_[k] += v[k];
        }
    };
}

} // namespace tavrin
