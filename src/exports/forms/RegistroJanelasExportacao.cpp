#include "exports/forms/RegistroJanelasExportacao.h"

#include "execution/forms/TTelaExecucao.h"
#include "exports/forms/TFrmSagresBalanceteMensal.h"
#include "exports/forms/TFrmSiaiRN.h"
#include "exports/siai/xml/ContasAnuaisXML.h"
#include "shell/Bancos.h"
#include "shell/forms/TFrmPrincipal.h"

namespace tavrin {

void registrarJanelasExportacao(TFrmPrincipal& principal)
{
    // The annual-balance launcher's "&XML (TCE-RN)".
    instalarGeradorXMLContasAnuais();
    janelasExecucao().insert(QStringLiteral("TFrmSagresBalanceteMensal"), [](QWidget* dono) {
        TFrmSagresBalanceteMensal janela(BancoAno(), dono);
        janela.exibir();
    });
    registrarJanelaSiai(principal);
}

} // namespace tavrin
