#pragma once
// Every window the program has, registered with the main window's ribbon
// and the execution screen by class name. A command whose window is not
// registered here says it is not available yet.
namespace tavrin {

class TFrmPrincipal;

void registrarJanelasPrograma(TFrmPrincipal& principal);

} // namespace tavrin
