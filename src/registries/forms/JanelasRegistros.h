#pragma once
// Hooks every table registry window to the main window by its class name,
// for the ribbon actions and the table hub that open them.
class QWidget;

namespace tavrin {

class TFrmPrincipal;

void registrarJanelasRegistros(TFrmPrincipal& principal);
// The accounting-event register, opened from the execution screen.
void abrirEventosContabeis(QWidget* dono);

} // namespace tavrin
