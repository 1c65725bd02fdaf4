/*
 * Lays out a two-sided statement on landscape A4, with a caption and an amount for each half of
 * every line. The constructor taking the two headings builds all the bands; the default one
 * delegates to it and then names the document and sets its title. Both halves of a detail line
 * come from the same row: DESC0 and VALOR01 on the left, DESC1 and VALOR02 on the right.
 */
#include "statements/lei4320/TQr_Rel_Balanco_Balanco_Patrimonial_Anexo14_RPPS.h"

namespace tavrin {

using namespace report;

TQr_Rel_Balanco_Balanco_Patrimonial_Anexo14_RPPS::TQr_Rel_Balanco_Balanco_Patrimonial_Anexo14_RPPS()
    : TQr_Rel_Balanco_Balanco_Patrimonial_Anexo14_RPPS(QStringLiteral("A T I V O"), QStringLiteral("P A S S I V O"))
{
    documentName = QStringLiteral("TQr_Rel_Balanco_Balanco_Patrimonial_Anexo14_RPPS");
    frame.dados.tituloRelatorio = kTituloAnexo14RPPS;
}

// Sets neither document name nor title, so whoever builds on it with other headings has to supply
// both.
TQr_Rel_Balanco_Balanco_Patrimonial_Anexo14_RPPS::TQr_Rel_Balanco_Balanco_Patrimonial_Anexo14_RPPS(
    const QString& esquerda, const QString& direita)
    : FramedReport(HeaderVariant::Anual, PageSetup::a4Landscape(8))
{
    const double w = page.contentWidth();
    const double meio = w / 2, largura = 30;
    const Font fb = sans(8, true);
    columnHeader.name = QStringLiteral("ColumnHeaderBand1");
    columnHeader.height = 11;
    columnHeader.line(0, 0.3, w, 0.3);
    columnHeader.text(0, 1, meio, 4, esquerda, fb, Qt::AlignHCenter);
    columnHeader.text(meio, 1, meio, 4, direita, fb, Qt::AlignHCenter);
    columnHeader.line(0, 5.5, w, 5.5);
    // Draws the same headings at the left edge of each half.
    for (double x : {0.0, meio}) {
        columnHeader.text(x + 1, 6.3, 40, 4, QStringLiteral("Titulos"), fb);
        columnHeader.text(x + meio - largura - 1, 6.3, largura, 4, QStringLiteral("R$"), fb, Qt::AlignRight);
        columnHeader.line(x + meio - largura - 2, 5.5, x + meio - largura - 2, 11);
    }
    columnHeader.line(meio, 0.3, meio, 11);
    columnHeader.line(0, 10.8, w, 10.8);

    detail.name = QStringLiteral("Detalhe");
    // The 36 lines and the signatures on one page.
    detail.height = 3.2;
    const Font f = sans(7);
    const QString mascara = QStringLiteral("#,##0.00");
    // Positions follow from the half width: the caption ends 1 before the vertical rule of the
    // heading and the amount starts 1 after it, so changing largura moves them together.
    detail.field(1, 0.1, meio - largura - 4, 3, QStringLiteral("DESC0"), {}, f);
    detail.field(meio - largura - 1, 0.1, largura, 3, QStringLiteral("VALOR01"), mascara, f, Qt::AlignRight);
    detail.field(meio + 1, 0.1, meio - largura - 4, 3, QStringLiteral("DESC1"), {}, f);
    detail.field(w - largura - 1, 0.1, largura, 3, QStringLiteral("VALOR02"), mascara, f, Qt::AlignRight);

    summary.name = QStringLiteral("SummaryBand1");
    summary.line(0, 0.5, w, 0.5);
    frame.addSignatureBlock(summary, 1);
}

} // namespace tavrin
