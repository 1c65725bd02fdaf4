#pragma once
// Registers in janelasExecucao() the windows around commitments besides the
// commitment form itself: "TFrmEstornoEmpenho" (refused to level 4),
// "TFrmConsultarEmpenho", "TFrmConsultarFineceiro", and the payroll-group
// registry "TFrmCAD_AgrupamentoFolhaPagamento" the liquidation form opens.
namespace tavrin {

void registrarJanelasEmpenho();

} // namespace tavrin
