/*
 * Draws a framed table on a report band: a header row, then one row per line with a legend column
 * and value columns of equal width. y runs down the band as each row is drawn, and the final value
 * is returned so the caller can place what follows.
 */
#include "fiscal/anexos/QuadroFiscal.h"

#include "core/Currency.h"

namespace tavrin {

using namespace report;

QString valorQuadro(const Currency& v)
{
    return v.format(u"#,##0.00");
}

double quadroFiscal(Band& b, double y, double largura, double larguraLegenda, const QStringList& cabecalhos,
                    const std::vector<LinhaQuadro>& linhas, const FontesQuadro& fontes)
{
    // The first header belongs to the legend. With largura 180, larguraLegenda 80 and three
    // headers, there are two value columns of 50, starting at 80 and 130.
    const int colunas = int(cabecalhos.size()) - 1;
    const double larguraValor = colunas > 0 ? (largura - larguraLegenda) / colunas : 0;
    const auto xColuna = [&](int i) { return larguraLegenda + larguraValor * i; };
    const Font cab = sans(fontes.cabecalho, true);
    int linhasCabecalho = 1;
    for (const QString& c : cabecalhos)
        linhasCabecalho = std::max(linhasCabecalho, int(c.count(u'\n')) + 1);
    const double passoCab = lineHeight(cab);
    const double alturaCab = passoCab * linhasCabecalho + 1.5;
    b.frame(0, y, largura, alturaCab);
    for (int i = 0; i <= colunas; ++i) {
        const double x = i == 0 ? 0 : xColuna(i - 1);
        const double w = i == 0 ? larguraLegenda : larguraValor;
        if (i > 0)
            b.line(x, y, x, y + alturaCab);
        const QStringList partes = cabecalhos[i].split(u'\n');
        // Centres a shorter header in the height set by the one with most lines.
        const double topo = y + (alturaCab - passoCab * double(partes.size())) / 2;
        for (int k = 0; k < partes.size(); ++k)
            b.text(x + 0.5, topo + passoCab * k, w - 1, passoCab, partes[k], cab, Qt::AlignHCenter);
    }
    y += alturaCab;
    for (const LinhaQuadro& l : linhas) {
        const Font legenda = sans(fontes.legenda, l.negrito);
        const Font valor = sans(fontes.valor, l.negrito);
        const QStringList partes = l.legenda.split(u'\n');
        const double passo = lineHeight(legenda);
        const bool comRotulo = !l.rotulos.isEmpty();
        // A row with labels needs at least two lines, as the label sits at the top of the cell and
        // the value at the bottom.
        const double altura = std::max(passo * double(partes.size()), comRotulo ? passo * 2 : passo) + 1;
        b.frame(0, y, largura, altura);
        for (int k = 0; k < partes.size(); ++k)
            b.text(1, y + 0.5 + passo * k, larguraLegenda - 2, passo, partes[k], legenda);
        // The mark follows the legend's first line, so its x depends on that text's measured
        // width.
        if (!l.marca.isEmpty())
            b.text(1 + textWidth(partes.front(), legenda), y + 0.2, 4, passo, l.marca, sans(fontes.legenda - 2));
        for (int i = 0; i < colunas; ++i) {
            b.line(xColuna(i), y, xColuna(i), y + altura);
            if (comRotulo && i < l.rotulos.size() && !l.rotulos[i].isEmpty())
                b.text(xColuna(i) + 0.5, y + 0.5, larguraValor - 1, passo, l.rotulos[i], legenda, Qt::AlignHCenter);
            // A row with fewer values than columns yields an empty text here and leaves the cell
            // blank.
            const QString texto = l.valores.value(i);
            if (!texto.isEmpty())
                b.text(xColuna(i) + 0.5, y + altura - passo - 0.5, larguraValor - 1.5, passo, texto, valor,
                       texto.trimmed() == u"-" ? Qt::AlignHCenter : Qt::AlignRight);
        }
        y += altura;
    }
    return y;
}

} // namespace tavrin
