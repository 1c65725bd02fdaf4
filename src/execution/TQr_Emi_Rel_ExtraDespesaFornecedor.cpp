/*
 * Lays out a landscape statement of one supplier's commitments: a line per row, an optional
 * history line and a closing line of totals. The constructor builds the column header, detail and
 * summary bands once and hangs callbacks on them, so row values are read only at print time. Three
 * running sums link the bands: reportStart zeroes them, the detail callback adds each row, and the
 * summary callback writes them into the total elements. The callbacks hold the object's address,
 * so the report must outlive its printing and not be moved or copied in between.
 */
#include "execution/TQr_Emi_Rel_ExtraDespesaFornecedor.h"

namespace tavrin {

using namespace report;

namespace {

// Left edges of the columns, shared by the header, detail and summary bands to keep them aligned.
// A money column reaches to the next edge less a gap of 2, so empenhado is 145 - 100 - 2 = 43
// wide. Text columns have fixed widths instead, which must still fit before the next edge if one
// is moved. fim is the right edge and the length of the ruled lines.
struct ColDespesaFornecedor {
    static constexpr double empenho = 0, orgao = 18, natureza = 32, acao = 56, fonte = 68, data = 80, empenhado = 100,
                            liquidado = 145, pago = 190, aPagar = 235, fim = 277;
};

} // namespace

TQr_Emi_Rel_ExtraDespesaFornecedor::TQr_Emi_Rel_ExtraDespesaFornecedor(const QDate& inicio, const QDate& fim,
                                                                       const QString& favorecido, bool comHistorico)
    : FramedReport(HeaderVariant::Subtitle, PageSetup::a4Landscape())
{
    documentName = QStringLiteral("TQr_Emi_Rel_ExtraDespesaFornecedor");
    frame.dados.tituloRelatorio = QStringLiteral("Extrato das Despesas Empenhadas");
    frame.dados.subtituloRelatorio =
        QStringLiteral("Período: ") + dataCurta(inicio) + QStringLiteral(" até ") + dataCurta(fim);
    const Font cab = sans(7, true);
    const Font f = sans(7);
    const double w = ColDespesaFornecedor::fim;
    columnHeader.height = 12;
    columnHeader.text(0, 0.5, w, 4, favorecido, sans(8, true));
    const struct {
        double x, l;
        const char* rotulo;
        bool direita;
    } colunas[] = {
        {ColDespesaFornecedor::empenho, 16, "Empenho", false},
        {ColDespesaFornecedor::orgao, 14, "Órgão", false},
        {ColDespesaFornecedor::natureza, 24, "Nat. Despesa", false},
        {ColDespesaFornecedor::acao, 12, "Ação", false},
        {ColDespesaFornecedor::fonte, 12, "Fonte", false},
        {ColDespesaFornecedor::data, 20, "Data", false},
        {ColDespesaFornecedor::empenhado, ColDespesaFornecedor::liquidado - ColDespesaFornecedor::empenhado - 2,
         "Valor Empenhado R$", true},
        {ColDespesaFornecedor::liquidado, ColDespesaFornecedor::pago - ColDespesaFornecedor::liquidado - 2,
         "Valor Liquidado R$", true},
        {ColDespesaFornecedor::pago, ColDespesaFornecedor::aPagar - ColDespesaFornecedor::pago - 2, "Valor Pago R$",
         true},
        {ColDespesaFornecedor::aPagar, ColDespesaFornecedor::fim - ColDespesaFornecedor::aPagar, "Valor A Pagar R$",
         true},
    };
    // The labels are plain char strings with accented letters, hence fromUtf8. Money labels are
    // right-aligned over the same x and width as their figures.
    for (const auto& c : colunas)
        columnHeader.text(c.x, 6, c.l, 4, QString::fromUtf8(c.rotulo), cab,
                          c.direita ? int(Qt::AlignRight) : int(Qt::AlignLeft));
    columnHeader.line(0, 11, w, 11);

    // Adds a right-aligned figure whose text fn computes for the current row. The helper captures
    // locals by reference, so it must not be kept beyond the constructor; fn itself is moved into
    // the element.
    auto valor = [&](Band& b, double x, double l, std::function<QString()> fn) {
        return &b.expression(x, 0, l, 4, std::move(fn), f, Qt::AlignRight);
    };
    // The history sits at y = 5 with height 4, so the band needs 10 with it and 5 without.
    detail.height = comHistorico ? 10 : 5;
    detail.field(ColDespesaFornecedor::empenho, 0, 16, 4, QStringLiteral("NEMP"), QStringLiteral("0000000"), f);
    detail.field(ColDespesaFornecedor::orgao, 0, 14, 4, QStringLiteral("ORGAO"), {}, f);
    detail.field(ColDespesaFornecedor::natureza, 0, 24, 4, QStringLiteral("NDESP"), {}, f);
    detail.field(ColDespesaFornecedor::acao, 0, 12, 4, QStringLiteral("ACAO"), {}, f);
    detail.field(ColDespesaFornecedor::fonte, 0, 12, 4, QStringLiteral("FONTE"), {}, f);
    detail.field(ColDespesaFornecedor::data, 0, 20, 4, QStringLiteral("DATA"), QStringLiteral("dd/MM/yyyy"), f);
    valor(detail, ColDespesaFornecedor::empenhado,
          ColDespesaFornecedor::liquidado - ColDespesaFornecedor::empenhado - 2,
          [this] { return row().currency(QStringLiteral("VALOR")).format(); });
    valor(detail, ColDespesaFornecedor::liquidado, ColDespesaFornecedor::pago - ColDespesaFornecedor::liquidado - 2,
          [this] { return row().currency(QStringLiteral("VL_LIQUIDADO")).format(); });
    valor(detail, ColDespesaFornecedor::pago, ColDespesaFornecedor::aPagar - ColDespesaFornecedor::pago - 2,
          [this] { return row().currency(QStringLiteral("VL_PAGO")).format(); });
    // Left to pay is the commitment less its annulments and payments: VALOR 1000, VL_ESTORNO 100
    // and VL_PAGO 300 give 600. The liquidated value plays no part.
    valor(detail, ColDespesaFornecedor::aPagar, ColDespesaFornecedor::fim - ColDespesaFornecedor::aPagar, [this] {
        return (row().currency(QStringLiteral("VALOR")) - row().currency(QStringLiteral("VL_ESTORNO")) -
                row().currency(QStringLiteral("VL_PAGO")))
            .format();
    });
    if (comHistorico)
        detail
            .expression(
                ColDespesaFornecedor::empenho, 5, w, 4,
                [this] {
                    return QStringLiteral("Histórico:") + row().text(QStringLiteral("HISTORICO")).trimmed() +
                           QStringLiteral(" ") + row().text(QStringLiteral("COMP_HISTORICO")).trimmed();
                },
                f)
            .wrapped();
    // empenhado_ is summed net of VL_ESTORNO, so that empenhado_ - pago_ in the summary equals the
    // sum of the rows' own amounts left to pay.
    detail.beforePrint = [this](Band&) {
        empenhado_ += row().currency(QStringLiteral("VALOR")) - row().currency(QStringLiteral("VL_ESTORNO"));
        liquidado_ += row().currency(QStringLiteral("VL_LIQUIDADO"));
        pago_ += row().currency(QStringLiteral("VL_PAGO"));
    };

    summary.height = 7;
    summary.line(0, 0.5, w, 0.5);
    summary.text(ColDespesaFornecedor::data, 1.5, 20, 4, QStringLiteral("Total R$"), cab);
    // Creates an empty element and returns its address; the text can only be filled in once the
    // rows have been added up.
    auto total = [&](double x, double l) { return &summary.text(x, 1.5, l, 4, {}, cab, Qt::AlignRight); };
    totalEmpenhado =
        total(ColDespesaFornecedor::empenhado, ColDespesaFornecedor::liquidado - ColDespesaFornecedor::empenhado - 2);
    totalLiquidado =
        total(ColDespesaFornecedor::liquidado, ColDespesaFornecedor::pago - ColDespesaFornecedor::liquidado - 2);
    totalPago = total(ColDespesaFornecedor::pago, ColDespesaFornecedor::aPagar - ColDespesaFornecedor::pago - 2);
    totalAPagar = total(ColDespesaFornecedor::aPagar, ColDespesaFornecedor::fim - ColDespesaFornecedor::aPagar);
    // Runs when the summary is about to print, after the detail rows have fed the sums.
    summary.beforePrint = [this](Band&) {
        totalEmpenhado->text = empenhado_.format();
        totalLiquidado->text = liquidado_.format();
        totalPago->text = pago_.format();
        totalAPagar->text = (empenhado_ - pago_).format();
    };
}

// Without this reset, preparing the same report again would add the new rows to the previous
// totals.
void TQr_Emi_Rel_ExtraDespesaFornecedor::reportStart()
{
    empenhado_ = liquidado_ = pago_ = Currency();
}

} // namespace tavrin
