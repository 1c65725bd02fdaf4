/*
 * Lists one integration axis per row with its objective and yearly amounts, adding the same
 * amounts to total_ before each row prints for the closing total line.
 */
#include "planning/relatorios/TQr_Rel_Resumo_Eixo_Estrategico.h"

#include "core/Contexto.h"

namespace tavrin {

using namespace report;

TQr_Rel_Resumo_Eixo_Estrategico::TQr_Rel_Resumo_Eixo_Estrategico(const QString& titulo)
    : LayoutPPA(QStringLiteral("TQr_Rel_Resumo_Eixo_Estrategico"), titulo + QStringLiteral(" - Periodo: "), true,
                PageSetup::a4Landscape())
{
    cabecalhoColunas(15, QStringLiteral("Código"), 17, QStringLiteral("Eixo de Integração"));
    // Room for two text lines: code, description and amounts at 0.3, the objective below at 4.8.
    detail.height = 9;
    detail.expression(
        0, 0.3, 15, 4, [this] { return texto(row(), "CODIGO"); }, kLinha);
    detail.expression(
        17, 0.3, xValores() - 18, 4, [this] { return texto(row(), "DESCRICAO"); }, kLinha);
    detail.expression(
        17, 4.8, xValores() - 18, 4, [this] { return QStringLiteral("Objetivo: ") + texto(row(), "OBJETIVO"); },
        kLinha);
    colunasValores(
        detail, 0.3, [this] { return valoresLinha("ANO"); }, kLinha);
    // Uses the same "ANO" columns as the printed cells; changing one without the other would make
    // the total disagree with the lines.
    detail.beforePrint = [this](Band&) { somar(total_, valoresLinha("ANO")); };
    totalGeral(17, QStringLiteral("Total Geral R$"), total_);
}

} // namespace tavrin
