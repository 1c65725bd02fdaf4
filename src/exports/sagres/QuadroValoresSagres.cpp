/*
 * Places fixed labels and named fields on a band at millimetre positions. The two functions that
 * take a y return the y below their last line, so blocks stack by passing one's result to the
 * next.
 */
#include "exports/sagres/QuadroValoresSagres.h"

namespace tavrin {

using namespace report;

void iniciarImpressaoSagres(FramedReport& r, const QString& titulo)
{
    r.documentName = titulo;
    r.frame.dados.tituloRelatorio = titulo;
    r.pageHeader.dateTime(r.page.contentWidth() - 40, 5, 40, 5, QStringLiteral("dd/MM/yyyy"), sans(8), Qt::AlignRight);
}

double montarUnidadeCompetenciaSagres(Band& b, double y, const QString& competencia)
{
    b.text(0, y, 50, 5, QStringLiteral("Código da Unidade Gestora:"), sans(9, true));
    b.field(50, y, 40, 5, QStringLiteral("UND_GESTORA"), {}, sans(9));
    y += 5;
    b.text(0, y, 50, 5, QStringLiteral("Competência:"), sans(9, true));
    b.text(50, y, 40, 5, competencia, sans(9));
    return y + 5;
}

double montarValoresSagres(Band& b, double y, const QString& titulo, const QString& coluna)
{
    b.text(0, y, kColunaValorSagres - 5, 5, titulo, sans(10, true));
    // Starts 10 mm left of the amounts but is 10 mm wider, so both end at 150 mm (100 + 50, 110 +
    // 40) and align right.
    b.text(kColunaValorSagres - 10, y, kLarguraValorSagres + 10, 5, coluna, sans(9, true), Qt::AlignRight);
    y += 6;
    b.line(0, y - 0.5, kColunaValorSagres + kLarguraValorSagres, y - 0.5);
    // The order is binding: entry i labels field VALOR(i+1).
    static const char* const legendas[] = {"Empenho",   "Anulação de Empenho",  "Liquidação", "Estorno de Liquidação",
                                           "Pagamento", "Estorno de Pagamento", "Retenção",   "Estorno de Retenção"};
    for (int i = 0; i < 8; ++i) {
        b.text(5, y, kColunaValorSagres - 10, 4.5, QString::fromUtf8(legendas[i]), sans(9));
        // Pads the number to two digits: i = 0 gives VALOR01, i = 7 gives VALOR08.
        b.field(kColunaValorSagres, y, kLarguraValorSagres, 4.5,
                QStringLiteral("VALOR%1").arg(i + 1, 2, 10, QChar(u'0')), kMascaraMoeda, sans(9), Qt::AlignRight);
        y += 4.5;
    }
    return y;
}

} // namespace tavrin
