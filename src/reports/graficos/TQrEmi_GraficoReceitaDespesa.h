#pragma once
// The print of a management chart: an A4 landscape page with the common
// frame (the chart's title and "Competência: MM/AAAA"), the chart's picture
// across the page and the signature block. The picture comes in memory; no
// file is written for it.
//
//   TQrEmi_GraficoReceitaDespesa rel(renderChart(grafico, TQrEmi_GraficoReceitaDespesa::tamanhoImagem()));
#include "report/PageFrame.h"

#include <QImage>

namespace tavrin {

class TQrEmi_GraficoReceitaDespesa : public report::FramedReport {
public:
    explicit TQrEmi_GraficoReceitaDespesa(const QImage& grafico);
    // Pixels of the picture for the page (about 150 dpi across its width).
    static QSize tamanhoImagem();

    report::Element* QRImage1 = nullptr; // the chart
};

} // namespace tavrin
