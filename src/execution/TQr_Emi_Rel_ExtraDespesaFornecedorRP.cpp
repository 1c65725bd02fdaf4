/*
 * Lays out a statement of one supplier's carried-over commitments, a line per row, ending in the
 * totals and the balance to pay. The constructor builds the bands and their callbacks; the rows
 * are read only while printing. The detail callback adds each row to inscrito_ and pago_, which
 * reportStart has zeroed, and the summary callback turns the two sums into three texts. The
 * callbacks point at this object, so it must stay in place until printing ends.
 */
#include "execution/TQr_Emi_Rel_ExtraDespesaFornecedorRP.h"

namespace tavrin {

using namespace report;

namespace {

// Left edges shared by header, detail and summary. The inscrito column ends 2 short of pago, 150 -
// 106 - 2 = 42 wide, while the last column runs to fim, 190 - 150 = 40. fim is also the length of
// the ruled lines.
struct ColDespesaFornecedorRP {
    static constexpr double empenho = 0, orgao = 24, natureza = 38, acao = 62, fonte = 74, data = 86, inscrito = 106,
                            pago = 150, fim = 190;
};

} // namespace

TQr_Emi_Rel_ExtraDespesaFornecedorRP::TQr_Emi_Rel_ExtraDespesaFornecedorRP(const QString& favorecido, bool comHistorico)
    : FramedReport(HeaderVariant::Subtitle)
{
    documentName = QStringLiteral("TQr_Emi_Rel_ExtraDespesaFornecedorRP");
    frame.dados.tituloRelatorio = QStringLiteral("Extrato das Despesas Inscritas em Restos a Pagar");
    const Font cab = sans(7, true);
    const Font f = sans(7);
    const double w = ColDespesaFornecedorRP::fim;
    columnHeader.height = 12;
    columnHeader.text(0, 0.5, w, 4, favorecido, sans(8, true));
    columnHeader.text(ColDespesaFornecedorRP::empenho, 6, 24, 4, QStringLiteral("Ano / Empenho"), cab);
    columnHeader.text(ColDespesaFornecedorRP::orgao, 6, 14, 4, QStringLiteral("Órgão"), cab);
    columnHeader.text(ColDespesaFornecedorRP::natureza, 6, 24, 4, QStringLiteral("Nat. Despesa"), cab);
    columnHeader.text(ColDespesaFornecedorRP::acao, 6, 12, 4, QStringLiteral("Ação"), cab);
    columnHeader.text(ColDespesaFornecedorRP::fonte, 6, 12, 4, QStringLiteral("Fonte"), cab);
    columnHeader.text(ColDespesaFornecedorRP::data, 6, 20, 4, QStringLiteral("Data"), cab);
    columnHeader.text(ColDespesaFornecedorRP::inscrito, 6,
                      ColDespesaFornecedorRP::pago - ColDespesaFornecedorRP::inscrito - 2, 4,
                      QStringLiteral("Valor Inscrito RP R$"), cab, Qt::AlignRight);
    columnHeader.text(ColDespesaFornecedorRP::pago, 6, ColDespesaFornecedorRP::fim - ColDespesaFornecedorRP::pago, 4,
                      QStringLiteral("Valor Pago R$"), cab, Qt::AlignRight);
    columnHeader.line(0, 11, w, 11);

    // The extra 5 hold the history line placed at y = 5 further down, so both depend on the same
    // flag.
    detail.height = comHistorico ? 10 : 5;
    detail.expression(
        ColDespesaFornecedorRP::empenho, 0, 24, 4,
        [this] {
            // The year precedes the number because the list can mix years in which numbers repeat.
            // Number 42 of 2019 prints as 2019 / 0000042.
            return row().text(QStringLiteral("ANO")) + QStringLiteral(" / ") +
                   QStringLiteral("%1").arg(row().integer(QStringLiteral("NEMP")), 7, 10, QLatin1Char('0'));
        },
        f);
    detail.field(ColDespesaFornecedorRP::orgao, 0, 14, 4, QStringLiteral("ORGAO"), {}, f);
    detail.field(ColDespesaFornecedorRP::natureza, 0, 24, 4, QStringLiteral("NDESP"), {}, f);
    detail.field(ColDespesaFornecedorRP::acao, 0, 12, 4, QStringLiteral("ACAO"), {}, f);
    detail.field(ColDespesaFornecedorRP::fonte, 0, 12, 4, QStringLiteral("FONTE"), {}, f);
    detail.field(ColDespesaFornecedorRP::data, 0, 20, 4, QStringLiteral("DATA"), QStringLiteral("dd/MM/yyyy"), f);
    detail.expression(
        ColDespesaFornecedorRP::inscrito, 0, ColDespesaFornecedorRP::pago - ColDespesaFornecedorRP::inscrito - 2, 4,
        [this] {
            // The inscribed value is shown after cancellations: VALOR 1000 with VL_CANCEL_RP 200
            // prints 800.
            return (row().currency(QStringLiteral("VALOR")) - row().currency(QStringLiteral("VL_CANCEL_RP"))).format();
        },
        f, Qt::AlignRight);
    detail.expression(
        ColDespesaFornecedorRP::pago, 0, ColDespesaFornecedorRP::fim - ColDespesaFornecedorRP::pago, 4,
        [this] { return row().currency(QStringLiteral("VL_PAGO")).format(); }, f, Qt::AlignRight);
    if (comHistorico)
        detail
            .expression(
                ColDespesaFornecedorRP::empenho, 5, w, 4,
                [this] { return QStringLiteral("Histórico:") + row().text(QStringLiteral("HISTORICO")).trimmed(); }, f)
            .wrapped();
    // Uses the same net value as the printed column, so the total matches the lines above it. A
    // change to one formula has to be made in the other.
    detail.beforePrint = [this](Band&) {
        inscrito_ += row().currency(QStringLiteral("VALOR")) - row().currency(QStringLiteral("VL_CANCEL_RP"));
        pago_ += row().currency(QStringLiteral("VL_PAGO"));
    };

    summary.height = 12;
    summary.line(0, 0.5, w, 0.5);
    summary.text(ColDespesaFornecedorRP::data, 1.5, 20, 4, QStringLiteral("Total R$"), cab);
    // The total elements start empty and their addresses are kept, since the sums are known only
    // after the last row.
    totalInscrito =
        &summary.text(ColDespesaFornecedorRP::inscrito, 1.5,
                      ColDespesaFornecedorRP::pago - ColDespesaFornecedorRP::inscrito - 2, 4, {}, cab, Qt::AlignRight);
    totalPago = &summary.text(ColDespesaFornecedorRP::pago, 1.5,
                              ColDespesaFornecedorRP::fim - ColDespesaFornecedorRP::pago, 4, {}, cab, Qt::AlignRight);
    summary.text(ColDespesaFornecedorRP::inscrito - 20, 6.5, 40, 4, QStringLiteral("Saldo a Pagar R$"), cab);
    saldo = &summary.text(ColDespesaFornecedorRP::pago, 6.5, ColDespesaFornecedorRP::fim - ColDespesaFornecedorRP::pago,
                          4, {}, cab, Qt::AlignRight);
    // Fills the three texts just before the band prints. With 800 inscribed and 300 paid the
    // balance is 500; cancellations are already out of inscrito_ and must not be subtracted again.
    summary.beforePrint = [this](Band&) {
        totalInscrito->text = inscrito_.format();
        totalPago->text = pago_.format();
        saldo->text = (inscrito_ - pago_).format();
    };
}

// Starts the sums from zero, so that a second run of the same object does not add to the first.
void TQr_Emi_Rel_ExtraDespesaFornecedorRP::reportStart()
{
    inscrito_ = pago_ = Currency();
}

} // namespace tavrin
