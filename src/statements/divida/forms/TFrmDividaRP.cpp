/*
 * Opens the floating-debt register and makes it reachable by name from the main window and from
 * the execution windows' table, both leading to exibirDividaRP.
 */
#include "statements/divida/forms/TFrmDividaRP.h"

#include "execution/forms/TTelaExecucao.h"
#include "shell/forms/TFrmPrincipal.h"
#include "statements/divida/DividaRP.h"

namespace tavrin {

TFrmDividaRP::TFrmDividaRP(QWidget* parent) : RegistryForm(registroDividaRP(), parent)
{}

void exibirDividaRP(QWidget* dono)
{
    // The window is a local object, destroyed when this function returns.
    TFrmDividaRP janela(dono);
    janela.exibir();
}

void registrarJanelasDividaRP(TFrmPrincipal& principal)
{
    principal.registrarJanela(QStringLiteral("TFrmDividaRP"),
                              [](QWidget* dono, const ComandoFaixa&) { exibirDividaRP(dono); });
    janelasExecucao().insert(QStringLiteral("TFrmDividaRP"), exibirDividaRP);
}

} // namespace tavrin
