#pragma once
// Registers the windows of the fiscal-report parameters with the main
// window, under the class names its ribbon opens. Each opener checks the
// operator's level again.
namespace tavrin {

class TFrmPrincipal;

void registrarJanelasParametrosFiscais(TFrmPrincipal& principal);

} // namespace tavrin
