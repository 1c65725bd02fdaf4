#pragma once
// The windows of the interchange between year databases: the ribbon's
// exercise actions with the main window, the competência interchange in the
// execution screen's list.
namespace tavrin {

class TFrmPrincipal;

void registrarJanelasIntercambio(TFrmPrincipal& principal);
// The competência interchange alone, in the execution screen's list.
void registrarJanelaImportarExportar();
// The consolidation of an incorporated body, the keyed-in incorporations and
// the opening-balance file, in the execution screen's list.
void registrarJanelasIncorporacao();

} // namespace tavrin
