#pragma once
// Puts the decree form and the two reallocation forms into the execution
// screen's windows (janelasExecucao): "Decreto (F1)", "Transf. Recursos
// Orçam. - FONTE" and "Transf. Recursos Orçam. - ELE. DESP.". Level 4 opens
// none of them.
namespace tavrin {

void registrarJanelasDecreto();

} // namespace tavrin
