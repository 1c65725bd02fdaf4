#pragma once
// Wires the PPA and LOA entry windows to the ribbon's actions.
namespace tavrin {

class TFrmPrincipal;
void registrarJanelasPlanejamento(TFrmPrincipal& principal);

} // namespace tavrin
