/*
 * Turns a ChartSpec into a Qt chart, either shown in a widget with a clickable legend or painted
 * into an image. buildChart() does the common work for both. It leaves two dynamic properties on
 * bar sets and slices, "tavrinColor" and "tavrinHidden", which connectLegend() later reads to hide
 * an item and bring its colour back. ChartWidget::setSpec() replaces the whole chart, so the
 * legend is wired again each time.
 */
#include "report/forms/ChartView.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QLegend>
#include <QBarLegendMarker>
#include <QLegendMarker>
#include <QLocale>
#include <QPieLegendMarker>
#include <QPainter>
#include <QPieSeries>
#include <QPieSlice>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <QVBoxLayout>

namespace tavrin::report {

namespace {

// The chart needs a plotting coordinate; amounts are converted here only.
qreal plotValue(Currency c)
{
    return qreal(c.raw()) / qreal(Currency::kScale);
}

void connectLegend(QChart* chart)
{
    // These markers belong to this chart's series, so this runs after the series are added, once
    // for every new chart.
    for (QLegendMarker* m : chart->legend()->markers()) {
        QObject::connect(m, &QLegendMarker::clicked, m, [m] {
            // Bars and slices cannot hide one by one: they turn transparent.
            QObject* item = nullptr;
            if (m->type() == QLegendMarker::LegendMarkerTypeBar)
                item = static_cast<QBarLegendMarker*>(m)->barset();
            else if (m->type() == QLegendMarker::LegendMarkerTypePie)
                item = static_cast<QPieLegendMarker*>(m)->slice();
            // Other kinds of series are hidden whole. Hiding a series hides its marker too, so the
            // marker is shown again to leave something to click.
            if (!item) {
                m->series()->setVisible(!m->series()->isVisible());
                m->setVisible(true);
                return;
            }
            // State before the click. An unset property reads false, so the first click on a
            // visible item hides it.
            const bool hidden = item->property("tavrinHidden").toBool();
            // Taken from the property because a hidden item's own colour is transparent.
            QColor c = item->property("tavrinColor").value<QColor>();
            QColor shown = hidden ? c : QColor(Qt::transparent);
            if (auto* set = qobject_cast<QBarSet*>(item)) {
                set->setColor(shown);
                set->setBorderColor(hidden ? c.darker() : QColor(Qt::transparent));
            } else if (auto* slice = qobject_cast<QPieSlice*>(item)) {
                slice->setColor(shown);
                slice->setBorderColor(hidden ? QColor(Qt::white) : QColor(Qt::transparent));
                slice->setLabelVisible(hidden);
            }
            item->setProperty("tavrinHidden", !hidden);
            QFont f = m->font();
            f.setStrikeOut(!hidden);
            m->setFont(f);
        });
    }
}

// Qt's legend has no title of its own: a text item over the entries, with
// the legend's layout widened and pushed down to make room for it.
void titleLegend(QLegend* legend, const QString& title)
{
    // Replaces the bottom alignment buildChart() has just set: a titled legend stands on the left.
    legend->setAlignment(Qt::AlignLeft);
    // As a child of the legend, the text moves with it and is deleted with it.
    auto* text = new QGraphicsSimpleTextItem(title, legend);
    QFont f = legend->font();
    f.setBold(true);
    text->setFont(f);
    const QRectF box = text->boundingRect();
    constexpr qreal margin = 4;
    // With a title 14 high the top margin is 22, so the entries start below the text.
    legend->layout()->setContentsMargins(margin, margin * 2 + box.height(), margin, margin);
    legend->setMinimumWidth(box.width() + margin * 2);
    text->setPos(margin, margin);
}

} // namespace

QChart* buildChart(const ChartSpec& grafico)
{
    auto* chart = new QChart;
    chart->setTitle(grafico.title);
    chart->setAnimationOptions(QChart::NoAnimation);
    // Axis labels print as the reports' amounts do: "1.000,00", never "1000.00".
    chart->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    chart->setLocalizeNumbers(true);
    chart->legend()->setVisible(grafico.legend);
    chart->legend()->setAlignment(Qt::AlignBottom);
    if (grafico.legend && !grafico.legendTitle.isEmpty())
        titleLegend(chart->legend(), grafico.legendTitle);
    if (grafico.kind == ChartSpec::Kind::Pie) {
        auto* pie = new QPieSeries;
        if (!grafico.series.empty()) {
            const ChartSeries& s = grafico.series.front();
            pie->setName(s.name);
            // Stops at the shorter list: 3 categories with 2 values give 2 slices.
            for (int i = 0; i < grafico.categories.size() && size_t(i) < s.values.size(); ++i) {
                QPieSlice* slice = pie->append(grafico.categories[i], plotValue(s.values[size_t(i)]));
                slice->setLabelVisible(true);
            }
        }
        chart->addSeries(pie); // the theme colours the slices here
        if (!grafico.series.empty()) {
            const ChartSeries& s = grafico.series.front();
            // Only valid colours replace the theme's. This waits until after addSeries(), where
            // the theme would paint over them.
            const auto slices = pie->slices();
            for (qsizetype i = 0; i < slices.size() && size_t(i) < s.sliceColors.size(); ++i)
                if (s.sliceColors[size_t(i)].isValid())
                    slices[i]->setColor(s.sliceColors[size_t(i)]);
        }
        // Recorded after the overrides, so a legend click restores the colour really shown.
        for (QPieSlice* slice : pie->slices())
            slice->setProperty("tavrinColor", slice->color());
        return chart;
    }
    auto* bars = new QBarSeries;
    for (const ChartSeries& s : grafico.series) {
        auto* set = new QBarSet(s.name);
        // Each set gets one bar per category, with zero for a missing value, so the bars stay
        // lined up with the axis.
        for (size_t i = 0; i < size_t(grafico.categories.size()); ++i)
            set->append(i < s.values.size() ? plotValue(s.values[i]) : 0.0);
        bars->append(set);
    }
    chart->addSeries(bars); // the theme colours the sets here
    const auto sets = bars->barSets();
    for (size_t i = 0; i < grafico.series.size() && i < size_t(sets.size()); ++i) {
        const ChartSeries& s = grafico.series[i];
        QBarSet* set = sets[qsizetype(i)];
        QColor c = s.color.isValid() ? s.color : set->color();
        // The alpha applies to theme colours as well, and the stored colour includes it.
        c.setAlpha(s.alpha);
        set->setColor(c);
        set->setProperty("tavrinColor", c);
        // A series that starts hidden keeps its values and its stored colour: the first legend
        // click shows it, and it still counts towards the axis range below.
        if (!s.visible) {
            set->setColor(Qt::transparent);
            set->setBorderColor(Qt::transparent);
            set->setProperty("tavrinHidden", true);
        }
    }
    auto* ax = new QBarCategoryAxis;
    ax->append(grafico.categories);
    ax->setTitleText(grafico.axisXTitle);
    // The axis joins the chart before the series is attached to it, as Qt Charts requires.
    chart->addAxis(ax, Qt::AlignBottom);
    bars->attachAxis(ax);
    auto* ay = new QValueAxis;
    ay->setTitleText(grafico.axisYTitle);
    ay->setLabelFormat(QStringLiteral("%.2f"));
    chart->addAxis(ay, Qt::AlignLeft);
    bars->attachAxis(ay);
    // The axis spans zero and every value. With no value (an empty series,
    // no category) or only zeros it has no span: its ticks would be
    // computed from NaN (Qt warns on every drawing), so it spans 0 to 1.
    double menor = 0, maior = 0;
    // Starting from zero keeps the baseline in view: values 40 and 120 give 0 to 120, while -30
    // and 120 give -30 to 120.
    for (QBarSet* set : sets)
        for (qsizetype i = 0; i < set->count(); ++i) {
            menor = std::min(menor, set->at(i));
            maior = std::max(maior, set->at(i));
        }
    if (!(maior > menor) || !std::isfinite(maior - menor)) {
        ay->setRange(0, 1);
    } else {
        ay->setRange(menor, maior);
        // Widens the range to round tick values.
        ay->applyNiceNumbers();
    }
    return chart;
}

QImage renderChart(const ChartSpec& grafico, QSize pixels)
{
    QGraphicsScene scene;
    QChart* chart = buildChart(grafico);
    scene.addItem(chart); // the scene owns it
    // No view lays the chart out here, so it gets its size by hand. Scene and image share that
    // size, so nothing is scaled.
    chart->setGeometry(QRectF(QPointF(0, 0), QSizeF(pixels)));
    scene.setSceneRect(QRectF(QPointF(0, 0), QSizeF(pixels)));
    QImage img(pixels, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    scene.render(&p, QRectF(QPointF(0, 0), QSizeF(pixels)), scene.sceneRect());
    // The painter must let go of the image before it is returned.
    p.end();
    return img;
}

ChartWidget::ChartWidget(const ChartSpec& grafico, QWidget* parent) : QWidget(parent)
{
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    view_ = new QChartView(this);
    view_->setRenderHint(QPainter::Antialiasing);
    lay->addWidget(view_);
    setSpec(grafico);
}

void ChartWidget::setSpec(const ChartSpec& grafico)
{
    // setChart() hands the previous chart back to the caller, so it is deleted here, after the
    // view has switched to the new one. On the first call that is the empty chart QChartView
    // creates for itself.
    QChart* old = view_->chart();
    QChart* chart = buildChart(grafico);
    view_->setChart(chart);
    delete old;
    connectLegend(chart);
}

QChart* ChartWidget::chart() const
{
    return view_->chart();
}

void ChartWidget::toggleSeries(int index)
{
    const auto markers = chart()->legend()->markers();
    // Emitting the signal runs the handler from connectLegend(). In a pie the index counts slices,
    // and an index out of range does nothing.
    if (index >= 0 && index < markers.size())
        emit markers[index]->clicked();
}

} // namespace tavrin::report
