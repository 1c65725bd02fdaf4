/*
 * Draws a fixed table whose content comes entirely from literals in the constructor. The title
 * band holds the headings of the nine equity columns and the summary band holds the ten row
 * labels, the frame and the notice across the amounts. The two bands share the width of the label
 * column, so their vertical rules line up at its edge. The signatures go into that same summary
 * band, below the table.
 */
#include "statements/dcasp/layouts/TQr_Balanco_DemonstrativoMutacoesPatrimonioLiquido.h"

namespace tavrin {

using namespace report;

namespace {
// The signatures follow the ten rows of the summary band.
constexpr double kAssinaturasDMPL = 60;
} // namespace

// The signature offset replaces the default 8 mm, which would fall among the row labels. The table
// ends at 51 mm, so 60 leaves 9 mm above the signatures; adding rows means raising the offset too.
TQr_Balanco_DemonstrativoMutacoesPatrimonioLiquido::TQr_Balanco_DemonstrativoMutacoesPatrimonioLiquido()
    : RelatorioDCASP(QStringLiteral("TQr_Balanco_DemonstrativoMutacoesPatrimonioLiquido"), PageSetup::a4Landscape(),
                     kAssinaturasDMPL)
{
    const double w = page.contentWidth();
    const Font fb = sans(7, true);
    const Font f = sans(7.5);
    constexpr double kEspecificacoes = 70;
    // The nine amount columns share what the labels leave: a content width of 277 mm would give
    // (277 - 70) / 9 = 23 mm each.
    const double coluna = (w - kEspecificacoes) / 9;

    title.name = QStringLiteral("TitleBand1");
    title.height = 14;
    title.frame(0, 0, w, 14);
    title.text(1, 5, kEspecificacoes - 2, 4, QStringLiteral("ESPECIFICAÇÕES"), fb, Qt::AlignHCenter);
    const QStringList cabecalhos[9] = {
        {QStringLiteral("Pat. Social /"), QStringLiteral("Capital Social")},
        {QStringLiteral("Adiantamento para Futuro"), QStringLiteral("Aumento de Capital (AFAC)")},
        {QStringLiteral("Reserva"), QStringLiteral("de Capital")},
        {QStringLiteral("Ajustes de"), QStringLiteral("Avaliação"), QStringLiteral("Patrimonial")},
        {QStringLiteral("Reservas"), QStringLiteral("de Lucros")},
        {QStringLiteral("Demais"), QStringLiteral("Reservas")},
        {QStringLiteral("Resultados"), QStringLiteral("Acumulados")},
        {QStringLiteral("Ações / Cotas"), QStringLiteral("em Tesouraria")},
        {QStringLiteral("TOTAL")},
    };
    for (int c = 0; c < 9; ++c) {
        const double x = kEspecificacoes + c * coluna;
        title.line(x, 0, x, 14);
        const QStringList& linhas = cabecalhos[c];
        // Centres the block of 3.5 mm lines on the middle of the 14 mm band: one line starts at
        // 5.25, two at 3.5 and three at 1.75.
        const double y0 = 7 - linhas.size() * 3.5 / 2;
        for (int l = 0; l < linhas.size(); ++l)
            title.text(x + 0.5, y0 + l * 3.5, coluna - 1, 3.5, linhas[l], fb, Qt::AlignHCenter).wrapped();
    }

    // The rows of the changes, with nothing to register across the amounts.
    const QStringList linhas{
        QStringLiteral("Saldos iniciais"),
        QStringLiteral("    Ajustes de exercícios anteriores"),
        QStringLiteral("    Aumento de capital"),
        QStringLiteral("    Resgate / Reemissão de Ações e Cotas"),
        QStringLiteral("    Juros sobre capital próprio"),
        QStringLiteral("    Resultado do exercício"),
        QStringLiteral("    Ajustes de avaliação patriomonial"),
        QStringLiteral("    Constituição / Reversão de reservas"),
        QStringLiteral("    Dividendo a distribuir (R$ ... por ação)"),
        QStringLiteral("Saldos finais"),
    };
    constexpr double kLinha = 5;
    for (int i = 0; i < linhas.size(); ++i)
        summary.text(1, 1 + i * kLinha, kEspecificacoes - 2, 4, linhas[i], f);
    // Ten rows of 5 mm after the 1 mm margin give 51, where the frame and the vertical rule end;
    // both follow the length of the list.
    const double fim = 1 + linhas.size() * kLinha;
    summary.frame(0, 0, w, fim);
    summary.line(kEspecificacoes, 0, kEspecificacoes, fim);
    // Sits at 1 + 4 * 5 = 21 mm, level with the fifth label, and spans the nine columns.
    summary
        .text(kEspecificacoes, 1 + 4 * kLinha, w - kEspecificacoes, 4, QStringLiteral("Nada a Registrar"),
              sans(9, true), Qt::AlignHCenter)
        .named(QStringLiteral("lbNadaRegistrar"));
}

} // namespace tavrin
