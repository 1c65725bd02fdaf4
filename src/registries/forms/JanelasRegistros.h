#pragma once
// Hooks every table registry window to the main window by its class name,
// for the ribbon actions and the table hub that open them.
class QString;
class QWidget;

namespace tavrin {

class TFrmPrincipal;

void registrarJanelasRegistros(TFrmPrincipal& principal);
// Opens a registry window of this area by its class name: a declared
// registry or one of the registers with a window of their own (works,
// procurements, creditors). False when the class is neither.
bool abrirJanelaRegistro(const QString& classe, QWidget* dono);
// The accounting-event register, opened from the execution screen.
void abrirEventosContabeis(QWidget* dono);

} // namespace tavrin
