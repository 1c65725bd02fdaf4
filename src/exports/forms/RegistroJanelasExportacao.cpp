#include "exports/forms/RegistroJanelasExportacao.h"

#include "shell/forms/TFrmPrincipal.h"

#include "exports/forms/TFrmGerarDIRF.h"
#include "exports/forms/TFrmGerarSEFIP.h"
#include "execution/forms/TTelaExecucao.h"

namespace tavrin {

void registrarJanelasExportacao(TFrmPrincipal& principal)
{
    (void)principal;
    janelasExecucao().insert(QStringLiteral("TFrmGerarSEFIP"), [](QWidget* dono) {
        TFrmGerarSEFIP f(dono);
        f.exibir();
    });
    janelasExecucao().insert(QStringLiteral("TFrmGerarDIRF"), [](QWidget* dono) {
        TFrmGerarDIRF f(dono);
        f.exibir();
    });
}

} // namespace tavrin
