#pragma once
// Registers in janelasExecucao() the windows around commitments besides the
// commitment form itself: "TFrmEstornoEmpenho" (refused to level 4),
// "TFrmConsultarEmpenho", "TFrmConsultarFineceiro", and the registries
// behind "..." buttons: "TFrmCAD_AgrupamentoFolhaPagamento" (liquidation
// form) and "TFrmServicoDesp" (commitment form).
namespace tavrin {

void registrarJanelasEmpenho();

} // namespace tavrin
