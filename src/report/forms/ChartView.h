#pragma once
// Qt Charts views of a ChartSpec: an interactive widget and a picture for
// print pages.
#include "report/Chart.h"

#include <QImage>
#include <QWidget>

class QChart;
class QChartView;

namespace tavrin::report {

// Builds the chart (the caller owns it).
QChart* buildChart(const ChartSpec& grafico);

// The chart as a picture of the given size in pixels (works offscreen).
QImage renderChart(const ChartSpec& grafico, QSize pixels);

// A chart widget whose legend entries toggle their series.
class ChartWidget : public QWidget {
    Q_OBJECT
public:
    explicit ChartWidget(const ChartSpec& grafico, QWidget* parent = nullptr);
    void setSpec(const ChartSpec& grafico);
    QChart* chart() const;
    // Shows or hides a series as a click on its legend entry does.
    void toggleSeries(int index);

private:
    QChartView* view_ = nullptr;
};

} // namespace tavrin::report
