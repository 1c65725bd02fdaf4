#pragma once
// The restos-a-pagar windows of the treasury: the payment window the
// execution screen opens ("TEXECaixaDespesaRestosAPagar") and the
// liquidation window of the main window ("TFrmLiquidacao_RP"). `janelas`
// are the execution screen's windows by class name.
#include <QMap>
#include <QString>
#include <functional>

class QWidget;

namespace tavrin {

class TFrmPrincipal;

void registrarJanelasRestosTesouraria(TFrmPrincipal& principal, QMap<QString, std::function<void(QWidget*)>>& janelas);

} // namespace tavrin
