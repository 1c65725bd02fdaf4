/*
 * Builds a fixed statement in the summary band: a block of receipt lines, a block of payment lines
 * and a row of totals, for the month and up to it. The constructor runs before setDados, so
 * captions are placed as plain text while the amounts are callbacks that read dados_ when the band
 * prints. Nothing is summed or queried here: the figures, totals included, come ready in dados_.
 */
#include "accounting/layouts/anexos/TQrRelFinanceiro.h"

namespace tavrin {

using namespace report;

namespace {

using D = DemonstrativoFinanceiro;

// Ties a caption to its index in dados_.valores, so the tables below set the print order alone and
// can be reordered without touching the figures.
struct LinhaImpressa {
    D::Linha linha;
    const char* legenda;
};

// The Roman numerals are plain text: moving or adding a line means renumbering the captions,
// including formulas such as III = I - II and those of the totals.
const LinhaImpressa kReceitas[] = {
    {D::ReceitaOrcamentaria, "Receita Orçamentária (I)"},
    {D::EstornoReceitaOrcamentaria, "(-) Estorno Receita Orçamentária (II)"},
    {D::ReceitaOrcamentariaLiquida, "Receita Orçamentária Líquida (III = I - II)"},
    {D::ReceitaExtra, "Receita Extraorçamentária (IV)"},
    {D::EstornoReceitaExtra, "(-) Estorno Receita Extraorçamentária (V)"},
    {D::ReceitaExtraLiquida, "Receita Extraorçamentária Líquida (VI = IV - V)"},
    {D::TransferenciaRecebida, "Transferência Recebida (VII)"},
    {D::SaldoAnterior, "Saldo Anterior (Caixa e Bancos) (VIII)"},
};
const LinhaImpressa kDespesas[] = {
    {D::DespesaOrcamentaria, "Despesa Orçamentária (IX)"},
    {D::EstornoDespesaOrcamentaria, "(-) Estorno Despesa Orçamentária (X)"},
    {D::DespesaOrcamentariaLiquida, "Despesa Orçamentária Líquida (XI = IX - X)"},
    {D::DespesaExtra, "Despesa Extraorçamentária (XII)"},
    {D::EstornoDespesaExtra, "(-) Estorno Despesa Extraorçamentária (XIII)"},
    {D::DespesaExtraLiquida, "Despesa Extraorçamentária Líquida (XIV = XII - XIII)"},
    {D::TransferenciaLiberada, "Transferência Liberada (XV)"},
    {D::SaldoSeguinte, "Saldo Seguinte (Caixa e Bancos) (XVI)"},
};

constexpr double kLinha = 5;

} // namespace

TQrRelFinanceiro::TQrRelFinanceiro() : FramedReport(HeaderVariant::Subtitle, PageSetup::a4Landscape())
{
    documentName = QStringLiteral("TQrRelFinanceiro");
    if (frame.segundaLinha)
        frame.segundaLinha->named(QStringLiteral("tipoRel"));
    summary.name = QStringLiteral("SummaryBand1");
    const double w = page.contentWidth(), meio = w / 2;
    const Font f = sans(8), fb = sans(8, true);
    // A block of lines: caption and the two columns, from (x, y).
    const auto bloco = [&](double x, double y, const char* titulo, const auto& linhas) {
        summary.text(x, y, 80, 5, QString::fromUtf8(titulo), sans(9, true));
        summary.text(x + 85, y, 25, 5, QStringLiteral("No Mês - R$"), fb, Qt::AlignRight);
        summary.text(x + 112, y, 25, 5, QStringLiteral("Até o Mês - R$"), fb, Qt::AlignRight);
        y += 6;
        for (const LinhaImpressa& l : linhas) {
            summary.text(x, y, 85, 4.5, QString::fromUtf8(l.legenda), f);
            // k 0 is the month and 1 the period up to it; 27 apart, the amounts fall under the
            // headings at x + 85 and x + 112. linha is copied because the loop variable is gone
            // when the callback runs.
            for (int k = 0; k < 2; ++k)
                summary.expression(
                    x + 85 + 27 * k, y, 25, 4.5,
                    [this, linha = l.linha, k] { return dados_.valores[size_t(linha)][size_t(k)].format(u"#,##0.00"); },
                    f, Qt::AlignRight);
            y += kLinha;
        }
        return y;
    };
    double y = bloco(0, 2, "RECEITAS", kReceitas);
    summary.line(0, y + 1, w, y + 1);
    y = bloco(meio, y + 3, "DESPESAS", kDespesas);
    summary.line(0, y + 1, w, y + 1);
    y += 3;
    summary.text(0, y, 85, 4.5, QStringLiteral("Total das Receitas (III + VI + VIII)"), fb);
    summary.text(meio, y, 85, 4.5, QStringLiteral("Total das Despesas (XI + XIV + XVI)"), fb);
    for (int k = 0; k < 2; ++k) {
        summary.expression(
            85 + 27 * k, y, 25, 4.5, [this, k] { return dados_.totalReceitas[size_t(k)].format(u"#,##0.00"); }, fb,
            Qt::AlignRight);
        summary.expression(
            meio + 85 + 27 * k, y, 25, 4.5, [this, k] { return dados_.totalDespesas[size_t(k)].format(u"#,##0.00"); },
            fb, Qt::AlignRight);
    }
    // Eight lines a block bring y from 2 to 48, then from 51 to 97, and the totals stand at 100,
    // giving a height of 106.
    summary.height = y + 6;
}

} // namespace tavrin
