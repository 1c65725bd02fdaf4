#pragma once
// Hooks the restos a pagar windows into the program: the register and the
// cancellation (ribbon actions, each checking the operator's level where it
// opens) and the supplier statement of the execution screen's queries tab.
namespace tavrin {

class TFrmPrincipal;

void registrarJanelasRestosAPagar(TFrmPrincipal& principal);

// "Cadastro de Restos a Pagar" opens for level 1 only, "Cancelamento de
// Restos a Pagar" for levels 1 and 2.
bool nivelCadastroRestosPermitido(int nivel);
bool nivelCancelamentoRestosPermitido(int nivel);

} // namespace tavrin
