/*
 * Prints each work row as one line of text with three amounts beside it. The detail joins the
 * classification columns that have a value, so one layout serves rows of different depth, and no
 * totals are kept.
 */
#include "planning/relatorios/TQr_Rel_LOA_Linhas.h"

namespace tavrin {

using namespace report;

namespace {

struct Col {
    static constexpr double rotulo = 0, valores = 130, largura = 20;
};
// This order is the order of printing, with the description last.
const char* const kChaves[] = {"TIPO",     "SIT",  "ORGAO", "FUNCAO", "SUBFUNCAO",
                               "PROGRAMA", "ACAO", "NDESP", "FONTE",  "DESC0"};
// These names serve both as column captions and as the fields read from the row.
const char* const kValores[3] = {"VALOR01", "VALOR02", "VALOR03"};

} // namespace

TQr_Rel_LOA_Linhas::TQr_Rel_LOA_Linhas() : FramedReport(HeaderVariant::Subtitle)
{
    documentName = QStringLiteral("TQr_Rel_LOA_Linhas");
    const double w = page.contentWidth();
    const Font cab = sans(7, true);

    columnHeader.name = QStringLiteral("ColumnHeaderBand1");
    columnHeader.height = 6;
    columnHeader.frame(0, 0, w, 6);
    columnHeader.text(1, 1, Col::valores - 2, 4, QStringLiteral("Especificação"), cab);
    for (int i = 0; i < 3; ++i)
        columnHeader.text(Col::valores + i * Col::largura, 1, Col::largura, 4, QString::fromLatin1(kValores[i]), cab,
                          Qt::AlignRight);

    detail.name = QStringLiteral("DetailBand1");
    detail.height = 4.5;
    detail.expression(
        Col::rotulo, 0.3, Col::valores - 1, 4,
        [this] {
            // Blank columns are skipped and leave no gap: ORGAO "02", FUNCAO "10" and DESC0
            // "Saúde" alone give "02  10  Saúde". The same column may therefore stand at different
            // places on two lines.
            QStringList partes;
            for (const char* c : kChaves)
                if (const QString v = row()[QString::fromLatin1(c)].asString().trimmed(); !v.isEmpty())
                    partes << v;
            return partes.join(QStringLiteral("  "));
        },
        mono(7));
    for (int i = 0; i < 3; ++i)
        detail.field(Col::valores + i * Col::largura, 0.3, Col::largura, 4, QString::fromLatin1(kValores[i]),
                     QStringLiteral("#,##0.00"), sans(7), Qt::AlignRight);
}

} // namespace tavrin
