/*
 * Prints subfunctions under their function. One CODIGO column carries both levels: its first two
 * characters drive the group and its heading, the next three identify the detail line. Each line
 * adds its amounts to the function's accumulator and to the grand total.
 */
#include "planning/relatorios/TQr_Rel_Despesa_Funcao_Subfuncao_AnexoV.h"

#include "core/Contexto.h"

namespace tavrin {

using namespace report;

TQr_Rel_Despesa_Funcao_Subfuncao_AnexoV::TQr_Rel_Despesa_Funcao_Subfuncao_AnexoV()
    : LayoutPPA(QStringLiteral("TQr_Rel_Despesa_Funcao_Subfuncao_AnexoV"),
                QStringLiteral("Anexo V - Resumo das Ações oor Função e Subfunção PPA - Periodo: "), true,
                PageSetup::a4Portrait())
{
    const double w = page.contentWidth();
    cabecalhoColunas(20, QStringLiteral("Código"), 22, QStringLiteral("Descrição"));
    Group& g = addGroup([](const Row& r) { return texto(r, "CODIGO").left(2); });
    g.header.height = 6;
    g.header.expression(
        0, 1, 20, 4, [this] { return texto(row(), "CODIGO").left(2); }, sans(8, true));
    g.header.expression(
        22, 1, w - 22, 4, [this] { return descricaoOu(row(), "DESCR_FUNCAO", kMsgCodigoNaoEncontrado); },
        sans(8, true));
    detail.height = 4.5;
    // With CODIGO "04122" the group heading shows "04" and this line shows "122".
    detail.expression(
        6, 0.3, 15, 4, [this] { return texto(row(), "CODIGO").mid(2, 3); }, kLinha);
    detail.expression(
        22, 0.3, xValores() - 23, 4, [this] { return descricaoOu(row(), "DESCR_SUBFUNCAO", kMsgCodigoNaoEncontrado); },
        kLinha);
    colunasValores(
        detail, 0.3, [this] { return valoresLinha("VALOR", "PPA"); }, kLinha);
    // The amounts are printed and added without checking the descriptions, so a subfunction whose
    // name is not found still counts in both totals.
    detail.beforePrint = [this](Band&) {
        somar(funcao_, valoresLinha("VALOR", "PPA"));
        somar(total_, valoresLinha("VALOR", "PPA"));
    };
    totaisGrupo(g.footer, 22, QStringLiteral("Total da Função  R$"), funcao_);
    totalGeral(22, QStringLiteral("Total Geral    R$"), total_);
}

} // namespace tavrin
