#include "interchange/forms/RegistroJanelasIntercambio.h"

#include "execution/forms/TTelaExecucao.h"
#include "interchange/forms/TFrmImportarExportar.h"
#include "interchange/forms/TFrmOutrosExercicios.h"
#include "shell/forms/TFrmPrincipal.h"

namespace tavrin {

void registrarJanelasIntercambio(TFrmPrincipal& principal)
{
    // The three year-exchange actions share the window; it reads their mode.
    principal.registrarJanela(QStringLiteral("TFrmOutrosExercicios"), [](QWidget* dono, const ComandoFaixa&) {
        TFrmOutrosExercicios janela(dono);
        janela.exibir();
    });
    registrarJanelaImportarExportar();
}

void registrarJanelaImportarExportar()
{
    janelasExecucao().insert(QStringLiteral("TFrmImportarExportar"), [](QWidget* dono) {
        TFrmImportarExportar janela(dono);
        janela.exibir();
    });
}

} // namespace tavrin
