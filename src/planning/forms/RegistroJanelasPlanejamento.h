#pragma once
// Wires the PPA, LOA and LDO windows to the ribbon's actions.
namespace tavrin {

class TFrmPrincipal;
void registrarJanelasPlanejamento(TFrmPrincipal& principal);

} // namespace tavrin
