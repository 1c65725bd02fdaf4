/*
 * Prints two statements side by side from a single row stream: a row carries the left half in
 * DESC1, VALOR01 and VALOR02 and the right half in DESC2, VALOR03 and VALOR04. The column header
 * and the detail band use the same half width and description width, so headings and amounts stay
 * aligned. One key per row decides the highlight of both halves.
 */
#include "statements/dcasp/layouts/TQr_Balanco_Financeiro.h"

namespace tavrin {

using namespace report;

namespace {

bool chaveDestacadaBf(const QString& chave)
{
    // Compared whole after trimming the ends, so the inner blank of "RD EXTRA" counts.
    static const QStringList chaves{QStringLiteral("RDO"), QStringLiteral("RDT"), QStringLiteral("RD EXTRA"),
                                    QStringLiteral("SALDO A-S"), QStringLiteral("TOTAL")};
    return chaves.contains(chave);
}

} // namespace

TQr_Balanco_Financeiro::TQr_Balanco_Financeiro()
    : RelatorioDCASP(QStringLiteral("TQr_Balanco_Financeiro"), PageSetup::a4Landscape())
{
    const double w = page.contentWidth();
    const double meio = w / 2;
    // Keeps 60 mm of the half for two 29 mm amounts at a 30 mm pitch. With a content width of 277,
    // the half is 138.5 and the amounts start at 78.5 and 108.5, ending 1 mm before the middle.
    const double desc = meio - 60;
    const Font f = sans(7);
    const Font fb = sans(7, true);

    columnHeader.name = QStringLiteral("ColumnHeaderBand1");
    columnHeader.height = 11;
    columnHeader.frame(0, 0, w, 11);
    columnHeader.line(meio, 0, meio, 11);
    for (int lado = 0; lado < 2; ++lado) {
        const double x = lado * meio;
        columnHeader.text(x, 0.5, meio, 4, lado == 0 ? QStringLiteral("INGRESSOS") : QStringLiteral("DISPÊNDIOS"), fb,
                          Qt::AlignHCenter);
        columnHeader.text(x + 1, 6, desc - 1, 4, QStringLiteral("Descrição"), fb);
        columnHeader.text(x + desc, 6, 29, 4, QStringLiteral("Exercício Atual"), fb, Qt::AlignRight);
        columnHeader.text(x + desc + 30, 6, 29, 4, QStringLiteral("Exercício Anterior"), fb, Qt::AlignRight);
    }

    detail.name = QStringLiteral("DetailBand1");
    detail.height = 5;
    Element* d1 = &detail.field(1, 0.5, desc - 1, 4, QStringLiteral("DESC1"), {}, f).named(QStringLiteral("QRDBText1"));
    Element* v1 = &valor(detail, desc, 29, QStringLiteral("VALOR01"), f).named(QStringLiteral("QRDBText2"));
    Element* v2 = &valor(detail, desc + 30, 29, QStringLiteral("VALOR02"), f).named(QStringLiteral("QRDBText3"));
    Element* d2 =
        &detail.field(meio + 1, 0.5, desc - 1, 4, QStringLiteral("DESC2"), {}, f).named(QStringLiteral("QRDBText4"));
    Element* v3 = &valor(detail, meio + desc, 29, QStringLiteral("VALOR03"), f).named(QStringLiteral("QRDBText5"));
    Element* v4 = &valor(detail, meio + desc + 30, 29, QStringLiteral("VALOR04"), f).named(QStringLiteral("QRDBText6"));
    // As tall as the band, so the pieces drawn by successive rows join into one rule under the
    // header's.
    detail.line(meio, 0, meio, 5);
    detail.beforePrint = [this, d1, v1, v2, d2, v3, v4](Band& b) {
        estilo(b, {d1, v1, v2, d2, v3, v4}, chaveDestacadaBf(row().text(QStringLiteral("REFERENCIA1")).trimmed()));
    };
}

} // namespace tavrin
