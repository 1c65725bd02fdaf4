/*
 * Lays out a one-band A4 landscape report that prints a chart image above the signature block.
 */
#include "reports/graficos/TQrEmi_GraficoReceitaDespesa.h"

namespace tavrin {

namespace {

constexpr double kAlturaGrafico = 120; // mm

} // namespace

TQrEmi_GraficoReceitaDespesa::TQrEmi_GraficoReceitaDespesa(const QImage& grafico)
    : FramedReport(report::HeaderVariant::Subtitle, report::PageSetup::a4Landscape())
{
    documentName = QStringLiteral("TQrEmi_GraficoReceitaDespesa");
    report::Band& s = summary;
    s.name = QStringLiteral("SummaryBand1");
    // The picture runs from 2 to 122 mm; the extra 4 leave 2 mm above and below it, and the
    // signature block starts at 124.
    s.height = kAlturaGrafico + 4;
    QRImage1 = &s.image(0, 2, page.contentWidth(), kAlturaGrafico, grafico).named(QStringLiteral("QRImage1"));
    frame.addSignatureBlock(s, kAlturaGrafico + 4);
}

QSize TQrEmi_GraficoReceitaDespesa::tamanhoImagem()
{
    return {1600, 700};
}

} // namespace tavrin
