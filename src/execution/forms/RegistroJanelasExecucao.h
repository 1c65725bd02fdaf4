#pragma once
// Hooks the execution windows into the main window's ribbon: the execution
// screen (every mode) and the budget reservations.
namespace tavrin {

class TFrmPrincipal;

void registrarJanelasExecucao(TFrmPrincipal& principal);

} // namespace tavrin
