#pragma once
// The restos-a-pagar windows of the treasury: the payment window the
// execution screen opens ("TEXECaixaDespesaRestosAPagar") and the
// liquidation window of the main window ("TFrmLiquidacao_RP").
namespace tavrin {

class TFrmPrincipal;

void registrarJanelasRestosTesouraria(TFrmPrincipal& principal);

} // namespace tavrin
