/*
 * Prints a four-level outline without amounts: three nested groups, added from the outermost to
 * the innermost, give the headings, and the detail band lists the actions below them. It keeps no
 * totals, so there is no state to reset between runs.
 */
#include "planning/relatorios/TQr_Rel_Funcao_Subfuncao_programa_acao_AnexoVI.h"

#include "core/Contexto.h"

namespace tavrin {

using namespace report;

TQr_Rel_Funcao_Subfuncao_programa_acao_AnexoVI::TQr_Rel_Funcao_Subfuncao_programa_acao_AnexoVI()
    : LayoutPPA(
          QStringLiteral("TQr_Rel_Funcao_Subfuncao_programa_acao_AnexoVI"),
          QStringLiteral("Anexo VI - Resumo dos Programas Por Função, Subfunção, Programa, Ações do PPA - Periodo: "),
          true, PageSetup::a4Landscape())
{
    const double w = page.contentWidth();
    struct Nivel {
        const char* coluna;
        const char* descricao;
        double recuo;
    };
    // Each level is indented 6 more than its parent, and the detail continues the steps at 18.
    // Descriptions start 16 after their code.
    for (const Nivel n : {Nivel{"FUNCAO", "DESCR_FUNCAO", 0}, Nivel{"SUBFUNCAO", "DESCR_SUBFUNCAO", 6},
                          Nivel{"PROGRAMA", "DESCR_PROGRAMA", 12}}) {
        Group& g = addGroup(QString::fromLatin1(n.coluna));
        g.header.height = 5;
        // The lambdas copy n because they run at print time, long after the loop variable is gone;
        // its pointers refer to string literals and stay valid.
        g.header.expression(
            n.recuo, 0.5, 15, 4, [this, n] { return texto(row(), n.coluna); }, kCab);
        g.header.expression(
            n.recuo + 16, 0.5, w - n.recuo - 16, 4, [this, n] { return texto(row(), n.descricao); }, kCab);
    }
    detail.height = 4.5;
    detail.expression(
        18, 0.3, 15, 4, [this] { return texto(row(), "ACAO"); }, kLinha);
    detail.expression(
        34, 0.3, w - 34, 4, [this] { return texto(row(), "DESCR_ACAO"); }, kLinha);
}

} // namespace tavrin
