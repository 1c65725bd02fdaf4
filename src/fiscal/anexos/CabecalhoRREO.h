#pragma once
// The fixed lines the RREO annex prints carry under the frame's title: the
// kind of report, the budgets and the legal reference of the annex.
// Internal to the annex layouts.
#include "report/Report.h"

namespace tavrin {

// Writes the three lines across `largura` mm from the top of the band and
// answers the height they take.
inline double cabecalhoRREO(report::Band& b, double largura, const QString& relatorio, const QString& referencia)
{
    using report::sans;
    b.text(0, 0, largura, 4, relatorio, sans(8, true), Qt::AlignHCenter);
    b.text(0, 4, largura, 4, QStringLiteral("Orçamentos Fiscal e da Seguridade Social"), sans(8, true),
           Qt::AlignHCenter);
    b.text(0, 8, largura, 3.5, referencia, sans(6.5), Qt::AlignLeft);
    return 12;
}

// The shade of the total lines.
inline QColor corDestaqueRREO()
{
    return QColor(0xE3, 0xE3, 0xE3);
}

} // namespace tavrin
