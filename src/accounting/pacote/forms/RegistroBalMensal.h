#pragma once
// Opens "TFrmBalMensal" from the ribbon's "Balanço Mensal" and from the
// execution screen's "Balancete Mensal" (operator levels 1 and 2, as the
// ribbon gates it).
namespace tavrin {

class TFrmPrincipal;

void registrarBalancoMensal(TFrmPrincipal& principal);
// The execution screen's item alone (the ribbon needs the main window).
void registrarBalancoMensalExecucao();

} // namespace tavrin
