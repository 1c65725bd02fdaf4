/*
 * Prints one line per external debt row and sums its five columns. The detail callback adds COL1
 * to COL5 of the current row to totais_, the summary prints those sums, and reportStart clears
 * them so that a repeated run does not add to the earlier one.
 */
#include "statements/divida/TQr_Rel_Divida_Fundada_Externa.h"

namespace tavrin {

using namespace report;

TQr_Rel_Divida_Fundada_Externa::TQr_Rel_Divida_Fundada_Externa() : FramedReport(HeaderVariant::Anual)
{
    using C = ColunasDivida;
    documentName = QStringLiteral("TQr_Rel_Divida_Fundada_Externa");
    const Font f = sans(7), fb = sans(7, true);
    const QString mascara = QStringLiteral(" ###,###,##0.00");
    cabecalhoColunasDivida(columnHeader, QStringLiteral("T i t u l o s"), true, false);

    detail.height = 4.5;
    // The label joins code, account and description: 5, 22 and Empréstimo print as 5-22 :
    // Empréstimo.
    sDesc = &detail
                 .expression(
                     1, 0.25, C::valores - 2, 4,
                     [this] {
                         return row()[QStringLiteral("CODIGO")].asString() + QLatin1Char('-') +
                                row()[QStringLiteral("CODCONTA")].asString() + QStringLiteral(" : ") +
                                row()[QStringLiteral("DESCRICAO")].asString();
                     },
                     f)
                 .named(QStringLiteral("sDesc"));
    valoresColunasDivida(
        detail, 0.25, [this](int i) { return row().currency(QStringLiteral("COL%1").arg(i + 1)); }, mascara, f);
    detail.beforePrint = [this](Band&) {
        for (size_t i = 0; i < 5; ++i)
            totais_[i] += row().currency(QStringLiteral("COL%1").arg(i + 1));
    };

    summary.line(0, 0.5, C::fim, 0.5);
    summary.text(0, 1.5, C::valores, 4, QStringLiteral("Soma"), sans(8, true));
    // Read through a callback because totais_ is still zero while the constructor runs; the sums
    // exist only once the rows have printed.
    valoresColunasDivida(
        summary, 1.5, [this](int i) { return totais_[size_t(i)]; }, mascara, fb);
    summary.height = 8;
    frame.addSignatureBlock(summary, 10);
}

void TQr_Rel_Divida_Fundada_Externa::reportStart()
{
    totais_ = {};
}

} // namespace tavrin
