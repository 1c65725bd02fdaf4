/*
 * Builds the sheet wholly in the constructor: a framed heading, then one line per entry of the
 * vector, all placed in the summary band because there is no row source to drive a detail band. A
 * running y carries the position down the band and finally gives its height.
 */
#include "exports/sagres/TQrRel_Sagres_Conferencia.h"

#include "exports/sagres/QuadroValoresSagres.h"

namespace tavrin {

using namespace report;

namespace {
struct ColConferenciaCvd {
    static constexpr double arquivo = 0, valor = 145, fim = 190;
};
} // namespace

TQrRel_Sagres_Conferencia::TQrRel_Sagres_Conferencia(const std::vector<LinhaConferenciaCvd>& linhas,
                                                     const QString& tituloRelatorio, const QString& subtituloRelatorio)
    : FramedReport(HeaderVariant::Subtitle)
{
    iniciarImpressaoSagres(*this, tituloRelatorio);
    frame.dados.subtituloRelatorio = subtituloRelatorio;

    Band& b = summary;
    b.name = QStringLiteral("SummaryBand1");
    double y = 2;
    b.frame(ColConferenciaCvd::arquivo, y, ColConferenciaCvd::fim, 6);
    b.text(ColConferenciaCvd::arquivo + 1, y + 1, ColConferenciaCvd::valor - 2, 4, QStringLiteral("Arquivo de Dados"),
           sans(9, true));
    b.text(ColConferenciaCvd::valor, y + 1, ColConferenciaCvd::fim - ColConferenciaCvd::valor - 1, 4,
           QStringLiteral("Valor Total - R$"), sans(9, true), Qt::AlignRight);
    y += 8;
    const Font f = sans(9);
    const double largura = ColConferenciaCvd::valor - ColConferenciaCvd::arquivo - 4;
    for (const LinhaConferenciaCvd& l : linhas) {
        // The dots fill what the caption leaves of its column.
        QString texto = l.legenda + u' ';
        // A dot is added only while one more still fits, measured in the font that prints it. The
        // limit is 145 - 0 - 4 = 141, and a caption already that wide gets no dots.
        while (textWidth(texto + u'.', f) < largura)
            texto += u'.';
        b.text(ColConferenciaCvd::arquivo + 1, y, largura, 5, texto, f);
        b.text(ColConferenciaCvd::valor, y, ColConferenciaCvd::fim - ColConferenciaCvd::valor - 1, 5,
               l.valor.format(kMascaraMoeda), f, Qt::AlignRight);
        y += 6;
    }
    // Set last, when y is known: 24 lines give 2 + 8 + 24 * 6 + 2 = 156.
    b.height = y + 2;
}

} // namespace tavrin
