#pragma once
// Registers in janelasExecucao() the windows around commitments besides the
// commitment form itself: "TFrmEstornoEmpenho" (refused to level 4),
// "TFrmConsultarEmpenho" and "TFrmConsultarFineceiro".
namespace tavrin {

void registrarJanelasEmpenho();

} // namespace tavrin
