#pragma once
// The windows of the interchange between year databases, registered with the
// main window.
namespace tavrin {

class TFrmPrincipal;

void registrarJanelasIntercambio(TFrmPrincipal& principal);

} // namespace tavrin
