#include "exports/forms/RegistroJanelasExportacao.h"

#include "shell/forms/TFrmPrincipal.h"

namespace tavrin {

void registrarJanelasExportacao(TFrmPrincipal& principal)
{
    (void)principal;
}

} // namespace tavrin
