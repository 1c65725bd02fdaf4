#include "report/Report.h"
#include "report/forms/ChartView.h"

#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QPainter>
#include <QRegularExpression>
#include <QLegend>
#include <QLegendMarker>
#include <gtest/gtest.h>

using namespace tavrin;
using namespace tavrin::report;

namespace {

ChartSpec receitaDespesa()
{
    ChartSpec s;
    s.title = "Receita x Despesa";
    s.categories = {"Jan", "Fev", "Mar"};
    s.series.push_back({"Receita",
                        {Currency::fromUnits(1000), Currency::fromUnits(1500), Currency::fromUnits(900)},
                        QColor(Qt::blue),
                        255,
                        true});
    s.series.push_back({"Despesa",
                        {Currency::fromUnits(800), Currency::fromUnits(1700), Currency::fromUnits(950)},
                        QColor(Qt::red),
                        128,
                        true});
    s.axisXTitle = "Mês";
    s.axisYTitle = "R$";
    return s;
}

int coloridos(const QImage& img, bool (*pred)(QColor))
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += pred(img.pixelColor(x, y));
    return n;
}

TEST(Chart, RenderedToPictureForPrintPages)
{
    const QImage img = renderChart(receitaDespesa(), QSize(800, 500));
    ASSERT_EQ(img.size(), QSize(800, 500));
    const int azuis = coloridos(img, [](QColor c) { return c.blue() > 200 && c.red() < 60 && c.green() < 60; });
    // the half-transparent red bars come out pink over white
    const int vermelhos =
        coloridos(img, [](QColor c) { return c.red() > 200 && c.green() > 90 && c.green() < 160 && c.blue() < 160; });
    EXPECT_GT(azuis, 2000);
    EXPECT_GT(vermelhos, 2000);

    ChartSpec pie = receitaDespesa();
    pie.kind = ChartSpec::Kind::Pie;
    EXPECT_GT(coloridos(renderChart(pie, QSize(400, 400)), [](QColor c) { return c != QColor(Qt::white); }), 10000);

    // the picture goes on a print page as an image element
    Report rel;
    rel.title.height = 100;
    rel.title.image(0, 0, 190, 100, img).named("grafico");
    const Document d = rel.prepare();
    ASSERT_EQ(d.pages[0].ops.size(), 1u);
    EXPECT_EQ(d.pages[0].ops[0].kind, DrawOp::Kind::Image);
}

TEST(Chart, LegendEntryTogglesItsSeries)
{
    ChartWidget w(receitaDespesa());
    auto* bars = qobject_cast<QBarSeries*>(w.chart()->series().at(0));
    ASSERT_TRUE(bars);
    QBarSet* receita = bars->barSets().at(0);
    EXPECT_EQ(receita->color().alpha(), 255);
    EXPECT_EQ(bars->barSets().at(1)->color().alpha(), 128);
    w.toggleSeries(0);
    EXPECT_EQ(receita->color().alpha(), 0);
    EXPECT_TRUE(w.chart()->legend()->markers().at(0)->font().strikeOut());
    w.toggleSeries(0);
    EXPECT_EQ(receita->color(), QColor(Qt::blue));
}

} // namespace

// The value axis reads as the reports' amounts: "1.500,00", never "1500.00".
TEST(Chart, TheValueAxisPrintsBrazilianNumbers)
{
    QGraphicsScene scene;
    QChart* chart = buildChart(receitaDespesa());
    scene.addItem(chart);
    chart->setGeometry(QRectF(0, 0, 800, 500));
    QImage img(800, 500, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&img);
    scene.render(&p);
    p.end();
    QStringList rotulos;
    for (QGraphicsItem* i : scene.items())
        if (auto* t = dynamic_cast<QGraphicsTextItem*>(i))
            rotulos << t->toPlainText();
    EXPECT_TRUE(rotulos.contains(QStringLiteral("0,00"))) << rotulos.join(u'|').toStdString();
    EXPECT_TRUE(rotulos.filter(QRegularExpression(QStringLiteral("^\\d{1,3}(\\.\\d{3})*,\\d\\d$"))).size() >= 3)
        << rotulos.join(u'|').toStdString();
    EXPECT_TRUE(rotulos.filter(QRegularExpression(QStringLiteral("\\d\\.\\d\\d$"))).isEmpty())
        << rotulos.join(u'|').toStdString();
}
