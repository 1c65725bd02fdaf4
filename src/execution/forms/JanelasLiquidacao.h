#pragma once
// Registers the liquidation windows in janelasExecucao(): "TFrmSelecionar",
// the payroll-group pick run by the commitment form after saving a payroll
// commitment, which then writes its liquidation; "TFrmLiquidacao" and
// "TFrmEstornoLiquidacao".
namespace tavrin {

void registrarJanelasLiquidacao();

} // namespace tavrin
