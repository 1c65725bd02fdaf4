#include "registries/forms/JanelasRegistros.h"

#include "registries/Registros.h"
#include "registries/forms/RegistryForm.h"
#include "registries/forms/TFrmFornecedor.h"
#include "shell/forms/TFrmPrincipal.h"

namespace tavrin {

void registrarJanelasRegistros(TFrmPrincipal& principal)
{
    for (const RegistryDef& d : todosRegistros())
        principal.registrarJanela(d.classe, [classe = d.classe](QWidget* dono, const ComandoFaixa&) {
            abrirRegistro(classe, dono);
        });
    principal.registrarJanela(QStringLiteral("TFrmFornecedor"), [](QWidget* dono, const ComandoFaixa&) {
        TFrmFornecedor janela(dono);
        janela.exibir();
    });
}

} // namespace tavrin
