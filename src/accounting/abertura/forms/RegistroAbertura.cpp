/*
 * Makes the opening-entries window available under one class name in two places, the execution
 * screen's map and the main window's registry; both open it through the same abrirJanelaCaixa
 * template.
 */
#include "accounting/abertura/forms/RegistroAbertura.h"

#include "accounting/abertura/forms/TEXECaixa_Abertura.h"
#include "execution/forms/TTelaExecucao.h"
#include "shell/forms/TFrmPrincipal.h"

namespace tavrin {

void registrarJanelaAbertura(TFrmPrincipal& principal)
{
    const QString classe = QStringLiteral("TEXECaixa_Abertura");
    janelasExecucao()[classe] = &abrirJanelaCaixa<TEXECaixa_Abertura>;
    principal.registrarJanela(classe,
                              [](QWidget* dono, const ComandoFaixa&) { abrirJanelaCaixa<TEXECaixa_Abertura>(dono); });
}

} // namespace tavrin
