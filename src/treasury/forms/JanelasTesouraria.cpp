/*
 * Adds three openers to the caller's map, each an instance of the same template, so a window type
 * given to it has to suit abrirJanelaCaixa. Registering a name again replaces its entry.
 */
#include "treasury/forms/JanelasTesouraria.h"

#include "treasury/forms/TEXECaixaDespesaExtraOrcamentaria.h"
#include "treasury/forms/TEXECaixaReceitaExtraOrcamentaria.h"
#include "treasury/forms/TEXECaixaReceitaOrcamentaria.h"

namespace tavrin {

void registrarJanelasTesouraria(QMap<QString, std::function<void(QWidget*)>>& janelas)
{
    janelas[QStringLiteral("TEXECaixaReceitaOrcamentaria")] = &abrirJanelaCaixa<TEXECaixaReceitaOrcamentaria>;
    janelas[QStringLiteral("TEXECaixaReceitaExtraOrcamentaria")] = &abrirJanelaCaixa<TEXECaixaReceitaExtraOrcamentaria>;
    janelas[QStringLiteral("TEXECaixaDespesaExtraOrcamentaria")] = &abrirJanelaCaixa<TEXECaixaDespesaExtraOrcamentaria>;
}

} // namespace tavrin
