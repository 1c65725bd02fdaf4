#pragma once
// The common page of the multi-year plan's (PPA) layouts: the plan's header
// (title, followed by the period AnoPPA1 a AnoPPA4 where the annex has one,
// "Sistema de Planejamento do Plano Plurianual", "Página : n/total"), the
// footnote, and the columns of the four plan years and their total at the
// right edge of the page. The layouts run no SQL: their rows come with the
// descriptions joined in (LinhasPPA, EmissaoPPA's queries), null where the
// registry has no such code.
#include "core/Currency.h"
#include "report/PageFrame.h"

#include <array>
#include <functional>

namespace tavrin {

class LayoutPPA : public report::FramedReport {
public:
    // `titulo` printed as given, followed by AnoPPA1 + " a " + AnoPPA4 when `comPeriodo`.
    LayoutPPA(const QString& nome, const QString& titulo, bool comPeriodo, const report::PageSetup& pagina);

protected:
    using Valores = std::array<Currency, 4>;
    // Captions, lines and totals of every plan layout.
    inline static const report::Font kCab = report::sans(7, true);
    inline static const report::Font kLinha = report::sans(7);
    inline static const report::Font kTotal = report::sans(7, true);
    static constexpr double kLarguraValor = 24;
    double xValores() const { return page.contentWidth() - 5 * kLarguraValor; }
    // The four year captions and "Total" in a band.
    void legendasAnos(report::Band& b, double y, const report::Font& f);
    // The four amounts and their sum.
    void colunasValores(report::Band& b, double y, std::function<Valores()> valores, const report::Font& f);
    // The framed column header of a code-and-description listing, with the year captions.
    void cabecalhoColunas(double larguraCodigo, const QString& codigo, double xDescricao, const QString& descricao);
    // A group footer: `rotulo` right-aligned from `x` up to the amounts, then the amounts of
    // `soma`, cleared once printed for the next group; `comLinha` rules a line above.
    void totaisGrupo(report::Band& b, double x, const QString& rotulo, Valores& soma, bool comLinha = false);
    // The closing band: a line, then `rotulo` and the grand total `soma` laid out as above.
    void totalGeral(double x, const QString& rotulo, const Valores& soma);
    Valores valoresLinha(const char* prefixo, const char* sufixo = "") const;
    static void somar(Valores& total, const Valores& v);

    // A column of the row as trimmed text; whether the row's description column is filled.
    static QString texto(const report::Row& r, const char* coluna);
    static bool cadastrado(const report::Row& r, const char* coluna);
    // The description, or `erro` when the code is not registered.
    static QString descricaoOu(const report::Row& r, const char* coluna, const QString& erro);

private:
    void bandaTotais(report::Band& b, double x, const QString& rotulo, const Valores& soma, bool comLinha);
};

} // namespace tavrin
