#pragma once
// Registers the previous-year revenue and expense registries with the main
// window under the class names its ribbon opens (`TFrmCadRecAnt`,
// `TFrmCadDesAnt`). Each opener checks the operator's level again.
namespace tavrin {

class TFrmPrincipal;

void registrarJanelasExercicioAnterior(TFrmPrincipal& principal);

} // namespace tavrin
