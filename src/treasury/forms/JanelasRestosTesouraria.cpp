/*
 * Registers the payment window in the caller's map and the liquidation window with the main
 * window, whose openers also receive a ribbon command, ignored here.
 */
#include "treasury/forms/JanelasRestosTesouraria.h"

#include "shell/forms/TFrmPrincipal.h"
#include "treasury/TdmRestoAPagar.h"
#include "treasury/forms/TEXECaixaDespesaRestosAPagar.h"
#include "treasury/forms/TFrmLiquidacao_RP.h"

namespace tavrin {

void registrarJanelasRestosTesouraria(TFrmPrincipal& principal, QMap<QString, std::function<void(QWidget*)>>& janelas)
{
    janelas[QStringLiteral("TEXECaixaDespesaRestosAPagar")] = &abrirJanelaCaixa<TEXECaixaDespesaRestosAPagar>;
    principal.registrarJanela(QStringLiteral("TFrmLiquidacao_RP"), [](QWidget* dono, const ComandoFaixa&) {
        // Declared before the window, so it outlives it.
        const auto restos = TdmRestoAPagar::criar();
        TFrmLiquidacao_RP janela(0, {}, dono);
        janela.exibir();
    });
}

} // namespace tavrin
