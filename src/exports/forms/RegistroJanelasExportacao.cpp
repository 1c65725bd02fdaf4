#include "exports/forms/RegistroJanelasExportacao.h"

#include "exports/forms/TFrmSiaiRN.h"

#include "shell/forms/TFrmPrincipal.h"

namespace tavrin {

void registrarJanelasExportacao(TFrmPrincipal& principal)
{
    (void)principal;
    registrarJanelaSiai(principal);
}

} // namespace tavrin
