#pragma once
// The windows of the interchange between year databases: the ribbon's
// exercise actions with the main window, the competência interchange in the
// execution screen's list.
namespace tavrin {

class TFrmPrincipal;

void registrarJanelasIntercambio(TFrmPrincipal& principal);
// The competência interchange alone, in the execution screen's list.
void registrarJanelaImportarExportar();

} // namespace tavrin
