#pragma once
// The windows of the outside bodies' files: the execution screen's items
// (janelasExecucao()) and the ribbon's commands (TFrmPrincipal::registrarJanela)
// that open them, and the hooks lower areas leave for them.
namespace tavrin {

class TFrmPrincipal;

void registrarJanelasExportacao(TFrmPrincipal& principal);

} // namespace tavrin
