/*
 * Builds the summary by function as a flat list without groups: each row prints its code,
 * description and amounts, and adds the same amounts to the single accumulator behind the grand
 * total.
 */
#include "planning/relatorios/TQr_Rel_Despesa_Funcao_Anexo.h"

#include "core/Contexto.h"
#include "planning/relatorios/TQr_Rel_Receita_AnexoI.h"

namespace tavrin {

using namespace report;

TQr_Rel_Despesa_Funcao_Anexo::TQr_Rel_Despesa_Funcao_Anexo()
    : LayoutPPA(QStringLiteral("TQr_Rel_Despesa_Funcao_Anexo"),
                QStringLiteral("Anexo V - Resumo das Ações Por Função PPA - Periodo: "), true, PageSetup::a4Portrait())
{
    cabecalhoColunas(15, QStringLiteral("Função"), 17, QStringLiteral("Descrição"));
    detail.height = 4.5;
    // Only the first two characters of CODIGO are printed, so "04122" would show as "04".
    detail.expression(
        0, 0.3, 15, 4, [this] { return texto(row(), "CODIGO").left(2); }, kLinha);
    detail.expression(
        17, 0.3, xValores() - 18, 4, [this] { return descricaoOu(row(), "DESCR_FUNCAO", kDescCodigoNaoCadastrado); },
        kLinha);
    // A function missing from the registry shows no amounts and adds nothing.
    colunasValores(
        detail, 0.3, [this] { return cadastrado(row(), "DESCR_FUNCAO") ? valoresLinha("VALOR", "PPA") : Valores{}; },
        kLinha);
    detail.beforePrint = [this](Band&) {
        // Must stay the same condition as in the columns above, or the grand total would differ
        // from the sum of the printed lines.
        if (cadastrado(row(), "DESCR_FUNCAO"))
            somar(total_, valoresLinha("VALOR", "PPA"));
    };
    totalGeral(17, QStringLiteral("Total Geral   R$"), total_);
}

} // namespace tavrin
