#include "treasury/forms/JanelasRestosTesouraria.h"

#include "execution/forms/TTelaExecucao.h"
#include "shell/forms/TFrmPrincipal.h"
#include "treasury/TdmRestoAPagar.h"
#include "treasury/forms/TEXECaixaDespesaRestosAPagar.h"
#include "treasury/forms/TFrmLiquidacao_RP.h"

namespace tavrin {

void registrarJanelasRestosTesouraria(TFrmPrincipal& principal)
{
    janelasExecucao()[QStringLiteral("TEXECaixaDespesaRestosAPagar")] = &abrirJanelaCaixa<TEXECaixaDespesaRestosAPagar>;
    principal.registrarJanela(QStringLiteral("TFrmLiquidacao_RP"), [](QWidget* dono, const ComandoFaixa&) {
        const auto restos = TdmRestoAPagar::criar();
        TFrmLiquidacao_RP janela(0, {}, dono);
        janela.exibir();
    });
}

} // namespace tavrin
