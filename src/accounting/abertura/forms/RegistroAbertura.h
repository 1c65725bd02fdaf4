#pragma once
// Registers the window "Lançamentos de Abertura" (TEXECaixa_Abertura) by class
// name: in the execution screen's windows (its "Início" tab item) and in the
// main window's registry.
namespace tavrin {

class TFrmPrincipal;
void registrarJanelaAbertura(TFrmPrincipal& principal);

} // namespace tavrin
