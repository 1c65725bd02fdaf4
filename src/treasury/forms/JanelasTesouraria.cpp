#include "treasury/forms/JanelasTesouraria.h"

#include "treasury/forms/TEXECaixaReceitaOrcamentaria.h"

namespace tavrin {

void registrarJanelasTesouraria(QMap<QString, std::function<void(QWidget*)>>& janelas)
{
    janelas[QStringLiteral("TEXECaixaReceitaOrcamentaria")] = &abrirJanelaCaixa<TEXECaixaReceitaOrcamentaria>;
}

} // namespace tavrin
