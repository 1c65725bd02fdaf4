#pragma once
// Description of a management chart: bars or a pie over categories, one or
// more series. The forms library draws it (widget and print picture).
#include "core/Currency.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <vector>

namespace tavrin::report {

struct ChartSeries {
    QString name;
    std::vector<Currency> values; // one per category
    QColor color;                 // invalid: the theme's colour
    int alpha = 255;              // 0..255, below 255 shows the bars behind
    bool visible = true;
    std::vector<QColor> sliceColors; // a pie's slices in order; invalid or missing: the theme's
};

struct ChartSpec {
    enum class Kind { Bar, Pie };
    Kind kind = Kind::Bar;
    QString title;
    QStringList categories;
    std::vector<ChartSeries> series; // a pie draws the first series
    QString axisXTitle, axisYTitle;
    bool legend = true; // clicking an entry shows or hides its series
    // A legend with a title stands at the left of the plot, the title over
    // its entries; without one it stands below.
    QString legendTitle;
};

} // namespace tavrin::report
