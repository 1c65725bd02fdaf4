/*
 * Prints one line per macro-objective with its yearly amounts and sums those amounts into total_,
 * which the closing line shows.
 */
#include "planning/relatorios/TQr_Rel_Resumo_dos_Macro_Objetivos_AnexoIV.h"

#include "core/Contexto.h"

namespace tavrin {

using namespace report;

TQr_Rel_Resumo_dos_Macro_Objetivos_AnexoIV::TQr_Rel_Resumo_dos_Macro_Objetivos_AnexoIV()
    : LayoutPPA(QStringLiteral("TQr_Rel_Resumo_dos_Macro_Objetivos_AnexoIV"),
                QStringLiteral("Anexo IV - Resumo dos Macro Objetivos PPA - Periodo: "), true, PageSetup::a4Landscape())
{
    cabecalhoColunas(15, QStringLiteral("Código"), 21, QStringLiteral("Descrição"));
    detail.height = 4.5;
    // Only the first six characters of the code are shown.
    detail.expression(
        0, 0.3, 20, 4, [this] { return texto(row(), "CODIGO").left(6); }, kLinha);
    detail.expression(
        21, 0.3, xValores() - 22, 4, [this] { return descricaoOu(row(), "DESCR_MACRO", kMsgMacroobjetivoProgramas); },
        kLinha);
    colunasValores(
        detail, 0.3, [this] { return valoresLinha("VALOR", "PPA"); }, kLinha);
    // Reads the same "VALOR" and "PPA" columns as the cells above, so the total matches what is
    // printed; change both together.
    detail.beforePrint = [this](Band&) { somar(total_, valoresLinha("VALOR", "PPA")); };
    totalGeral(21, QStringLiteral("Total Geral R$"), total_);
}

} // namespace tavrin
