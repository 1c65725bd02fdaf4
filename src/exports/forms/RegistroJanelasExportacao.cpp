#include "exports/forms/RegistroJanelasExportacao.h"

#include "exports/siai/xml/ContasAnuaisXML.h"
#include "shell/forms/TFrmPrincipal.h"

namespace tavrin {

void registrarJanelasExportacao(TFrmPrincipal& principal)
{
    (void)principal;
    // The annual-balance launcher's "&XML (TCE-RN)".
    instalarGeradorXMLContasAnuais();
}

} // namespace tavrin
