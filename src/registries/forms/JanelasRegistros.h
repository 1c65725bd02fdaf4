#pragma once
// Hooks every table registry window to the main window by its class name,
// for the ribbon actions and the table hub that open them.
namespace tavrin {

class TFrmPrincipal;

void registrarJanelasRegistros(TFrmPrincipal& principal);

} // namespace tavrin
