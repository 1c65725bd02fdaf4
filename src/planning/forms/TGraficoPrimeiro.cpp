/*
 * Shows one chart in a maximized window and prints it. The constructor keeps its own copy of the
 * chart, and both the widget on screen and the image that imprimir renders are made from that
 * copy.
 */
#include "planning/forms/TGraficoPrimeiro.h"

#include "report/forms/ChartView.h"

#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavrin {

TGraficoPrimeiro::TGraficoPrimeiro(const report::ChartSpec& grafico, QWidget* parent)
    : JanelaModal(parent), grafico_(grafico)
{
    setObjectName(QStringLiteral("TGraficoPrimeiro"));
    setWindowTitle(QStringLiteral("Grafico das Despesas "));
    setWindowState(Qt::WindowMaximized);
    auto* layout = new QVBoxLayout(this);
    grafico_widget_ = new report::ChartWidget(grafico_, this);
    grafico_widget_->setObjectName(QStringLiteral("Chart1"));
    layout->addWidget(grafico_widget_, 1);
    auto* imprimir = new QPushButton(QStringLiteral("Imprimir"), this);
    imprimir->setObjectName(QStringLiteral("BitBtn1"));
    layout->addWidget(imprimir);
    connect(imprimir, &QPushButton::clicked, this, &TGraficoPrimeiro::imprimir);
}

void TGraficoPrimeiro::imprimir()
{
    QPrinter impressora(QPrinter::HighResolution);
    impressora.setPageOrientation(QPageLayout::Landscape);
    const QRect area = impressora.pageLayout().paintRectPixels(impressora.resolution());
    // The chart is drawn at a quarter of the printable width and height, then stretched to fill
    // the page: an area of 8000 x 6000 dots takes a 2000 x 1500 image. The area is read after
    // landscape is set, or its sides would be those of the other orientation.
    const QImage imagem = report::renderChart(grafico_, area.size() / 4);
    QPainter p(&impressora);
    p.drawImage(QRect(QPoint(0, 0), area.size()), imagem);
}

} // namespace tavrin
