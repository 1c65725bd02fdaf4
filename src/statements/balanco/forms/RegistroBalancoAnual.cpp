#include "statements/balanco/forms/RegistroBalancoAnual.h"

#include "execution/forms/TTelaExecucao.h"
#include "shell/forms/TFrmPrincipal.h"
#include "statements/balanco/forms/TFrmBalancoAnual.h"

namespace tavrin {

void registrarJanelasBalancoAnual(TFrmPrincipal& principal)
{
    principal.registrarJanela(QStringLiteral("TFrmBalancoAnual"), [](QWidget* dono, const ComandoFaixa&) {
        TFrmBalancoAnual janela(dono);
        janela.exibir();
    });
    janelasExecucao().insert(QStringLiteral("TFrmBalancoAnual"), [](QWidget* dono) {
        TFrmBalancoAnual janela(dono);
        janela.exibir();
    });
}

} // namespace tavrin
