#pragma once
// Wires the annual-balance launcher to the ribbon and to the execution
// screen, and the RGPS grid to the run.
namespace tavrin {

class TFrmPrincipal;
void registrarJanelasBalancoAnual(TFrmPrincipal& principal);

} // namespace tavrin
