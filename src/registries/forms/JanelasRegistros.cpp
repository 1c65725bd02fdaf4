#include "registries/forms/JanelasRegistros.h"

#include "registries/Registros.h"
#include "registries/forms/RegistryForm.h"
#include "registries/forms/TfrmTabelas.h"
#include "shell/forms/TFrmPrincipal.h"

namespace tavrin {

void registrarJanelasRegistros(TFrmPrincipal& principal)
{
    for (const RegistryDef& d : todosRegistros())
        principal.registrarJanela(d.classe, [classe = d.classe](QWidget* dono, const ComandoFaixa&) {
            abrirRegistro(classe, dono);
        });
    principal.registrarJanela(QStringLiteral("TfrmTabelas"), [](QWidget* dono, const ComandoFaixa&) {
        TfrmTabelas hub(dono);
        hub.exibir();
    });
}

} // namespace tavrin
