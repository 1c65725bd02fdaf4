/*
 * Groups actions under their macro-objective and prints codes and descriptions only, so it keeps
 * no totals and needs no reset between runs.
 */
#include "planning/relatorios/TQr_Rel_Resumo_dos_Programas_Macroobjetivos_AnexoIII.h"

#include "core/Contexto.h"
#include "planning/relatorios/TQr_Rel_Receita_AnexoI.h"

namespace tavrin {

using namespace report;

TQr_Rel_Resumo_dos_Programas_Macroobjetivos_AnexoIII::TQr_Rel_Resumo_dos_Programas_Macroobjetivos_AnexoIII()
    : LayoutPPA(QStringLiteral("TQr_Rel_Resumo_dos_Programas_Macroobjetivos_AnexoIII"),
                QStringLiteral("Anexo III - Resumo dos Programas por Macro Objetivos PPA - Periodo: "), true,
                PageSetup::a4Landscape())
{
    const double w = page.contentWidth();
    // The key is the first six characters of CODIGO, the same piece the header prints, so rows
    // differing only after the sixth share one heading.
    Group& g = addGroup([](const Row& r) { return texto(r, "CODIGO").left(6); });
    g.header.height = 6;
    g.header.expression(
        0, 1, 20, 4, [this] { return texto(row(), "CODIGO").left(6); }, sans(8, true));
    g.header.expression(
        21, 1, w - 21, 4, [this] { return descricaoOu(row(), "DESCR_MACRO", kMsgMacroobjetivoProgramaAcoes); },
        sans(8, true));
    detail.height = 4.5;
    detail.expression(
        8, 0.3, 15, 4, [this] { return texto(row(), "ACAO"); }, kLinha);
    detail.expression(
        24, 0.3, w - 24, 4, [this] { return descricaoOu(row(), "DESCR_ACAO", kDescCodigoNaoCadastrado); }, kLinha);
}

} // namespace tavrin
