/*
 * Prints two independent lists side by side: each row may carry a revenue entry, an expense entry
 * or both. The detail hook blanks the four cells, fills each half only if its code is present, and
 * adds to receita_ or despesa_ by a different rule for each. The summary formats both sums once
 * the rows are done, and reportStart zeroes them beforehand. The two halves share a line only by
 * position in the row set, so neither explains the other.
 */
#include "planning/relatorios/TQr_Rel_LOA_Consolidado_Receita_Despesa.h"

namespace tavrin {

using namespace report;

namespace {

// The revenue amount ends at 105 + 30 = 135, which leaves a gap of 5 before the expense half
// starts at 140. Moving one column means checking the next against this sum.
struct ColConsolidadoReceitaDespesa {
    static constexpr double receita = 0, valorReceita = 105, despesa = 140, valorDespesa = 245, largura = 30;
};

} // namespace

TQr_Rel_LOA_Consolidado_Receita_Despesa::TQr_Rel_LOA_Consolidado_Receita_Despesa()
    : FramedReport(HeaderVariant::Subtitle, PageSetup::a4Landscape())
{
    documentName = QStringLiteral("TQr_Rel_LOA_Consolidado_Receita_Despesa");
    frame.dados.tituloRelatorio = QStringLiteral("Sistema de Planejamento da Lei Orçamentária Anual -LOA");
    frame.pagina->text = QStringLiteral("Página : %1/%2");
    const double w = page.contentWidth();
    const Font cab = sans(7, true);

    columnHeader.name = QStringLiteral("ColumnHeaderBand1");
    columnHeader.height = 6;
    columnHeader.frame(0, 0, w, 6);
    columnHeader.text(ColConsolidadoReceitaDespesa::receita + 1, 1, 100, 4,
                      QStringLiteral("R   E   C   E    I   T   A  S "), cab);
    columnHeader.text(ColConsolidadoReceitaDespesa::valorReceita, 1, ColConsolidadoReceitaDespesa::largura, 4,
                      QStringLiteral("Valor R$"), cab, Qt::AlignRight);
    columnHeader.text(ColConsolidadoReceitaDespesa::despesa, 1, 100, 4, QStringLiteral("D E S P E S A S"), cab);
    columnHeader.text(ColConsolidadoReceitaDespesa::valorDespesa, 1, ColConsolidadoReceitaDespesa::largura, 4,
                      QStringLiteral("Valor R$"), cab, Qt::AlignRight);

    detail.name = QStringLiteral("DetailBand1");
    detail.height = 4.5;
    Element* descReceita = &detail.text(ColConsolidadoReceitaDespesa::receita, 0.3,
                                        ColConsolidadoReceitaDespesa::valorReceita - 1, 4, {}, sans(7));
    Element* valorReceita = &detail.text(ColConsolidadoReceitaDespesa::valorReceita, 0.3,
                                         ColConsolidadoReceitaDespesa::largura, 4, {}, sans(7), Qt::AlignRight);
    Element* descDespesa = &detail.text(
        ColConsolidadoReceitaDespesa::despesa, 0.3,
        ColConsolidadoReceitaDespesa::valorDespesa - ColConsolidadoReceitaDespesa::despesa - 1, 4, {}, sans(7));
    Element* valorDespesa = &detail.text(ColConsolidadoReceitaDespesa::valorDespesa, 0.3,
                                         ColConsolidadoReceitaDespesa::largura, 4, {}, sans(7), Qt::AlignRight);
    // The same four elements serve every row, so they are emptied first; otherwise a row with only
    // one half filled would show the other half of the row before. The pointers are captured by
    // value because the local variables are gone by the time the hook runs.
    detail.beforePrint = [=, this](Band&) {
        for (Element* e : {descReceita, valorReceita, descDespesa, valorDespesa})
            e->text.clear();
        // The lists may differ in length. A blank revenue code means this half has run out or has
        // no entry here, and it then prints and adds nothing.
        const QString codigo = row()[QStringLiteral("REFERENCIA1")].asString().trimmed();
        if (!codigo.isEmpty()) {
            const db::Value d = row()[QStringLiteral("DESCR_RECEITA")];
            // Only four digits of the code are shown, so "1112000000" prints as "1112-  " and the
            // description. The full code is still needed below to tell the level.
            descReceita->text = d.isNull() ? codigo.left(4) + QStringLiteral("-Sem Descrição")
                                           : codigo.left(4) + QStringLiteral("-  ") + d.asString().trimmed();
            // A zero amount leaves the cell blank. For the total, the nine characters after the
            // first must all be zeros: "1000000000" is added, "1100000000" is only printed. A code
            // shorter than ten characters fails the comparison and stays out of the total as well.
            const Currency v = row().currency(QStringLiteral("VALOR01"));
            if (!v.isZero())
                valorReceita->text = v.format();
            // Only the first-level codes add up: the lower levels are parts of them.
            if (codigo.mid(1, 9) == QLatin1String("000000000"))
                receita_ += v;
        }
        const QString funcao = row()[QStringLiteral("FUNCAO")].asString().trimmed();
        if (!funcao.isEmpty()) {
            const db::Value d = row()[QStringLiteral("DESCR_FUNCAO")];
            // The codes 70 and 90 are tested before the description, so their fixed captions win
            // even when the row brings a description or a null one.
            descDespesa->text = funcao == QLatin1String("70")   ? QStringLiteral("70-Intra-Orçamentário")
                                : funcao == QLatin1String("90") ? QStringLiteral("90-Dedução")
                                : d.isNull()                    ? funcao + QStringLiteral("-Sem Descrição")
                                                                : funcao + u'-' + d.asString().trimmed();
            // Unlike the revenue, each row with a function code is added without a test of level,
            // so the rows should bring each function's amount once. A subtotal row with a code of
            // its own would be counted on top of its parts.
            const Currency v = row().currency(QStringLiteral("VALOR02"));
            if (!v.isZero())
                valorDespesa->text = v.format();
            despesa_ += v;
        }
    };

    summary.name = QStringLiteral("SummaryBand1");
    summary.height = 6;
    summary.line(0, 0.5, w, 0.5);
    summary.text(ColConsolidadoReceitaDespesa::receita, 1.5, ColConsolidadoReceitaDespesa::valorReceita - 1, 4,
                 QStringLiteral("Total das Receitas R$"), sans(7, true), Qt::AlignRight);
    // Both totals are read through a lambda at print time; a text set here would freeze the value
    // they have during construction.
    summary.expression(
        ColConsolidadoReceitaDespesa::valorReceita, 1.5, ColConsolidadoReceitaDespesa::largura, 4,
        [this] { return receita_.format(); }, sans(7, true), Qt::AlignRight);
    summary.text(ColConsolidadoReceitaDespesa::despesa, 1.5,
                 ColConsolidadoReceitaDespesa::valorDespesa - ColConsolidadoReceitaDespesa::despesa - 1, 4,
                 QStringLiteral("Total das Despesas R$"), sans(7, true), Qt::AlignRight);
    summary.expression(
        ColConsolidadoReceitaDespesa::valorDespesa, 1.5, ColConsolidadoReceitaDespesa::largura, 4,
        [this] { return despesa_.format(); }, sans(7, true), Qt::AlignRight);
}

// The sums live in the object and not in the run, so they have to start from zero each time the
// report is printed.
void TQr_Rel_LOA_Consolidado_Receita_Despesa::reportStart()
{
    receita_ = {};
    despesa_ = {};
}

} // namespace tavrin
