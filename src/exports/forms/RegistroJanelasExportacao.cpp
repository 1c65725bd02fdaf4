#include "exports/forms/RegistroJanelasExportacao.h"

#include "execution/forms/TTelaExecucao.h"
#include "exports/forms/TFrmGerarDIRF.h"
#include "exports/forms/TFrmGerarGED.h"
#include "exports/forms/TFrmGerarMANAD.h"
#include "exports/forms/TFrmGerarSEFIP.h"
#include "exports/forms/TFrmPlanilhas.h"
#include "exports/forms/TFrmSagresBalanceteMensal.h"
#include "exports/forms/TFrmSagresOrcamento.h"
#include "exports/forms/TFrmSiaiRN.h"
#include "exports/forms/TFrmZELP.h"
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
    janelasExecucao().insert(QStringLiteral("TFrmSagresOrcamento"), [](QWidget* dono) {
        TFrmSagresOrcamento janela(BancoAno(), dono);
        janela.exibir();
    });
    registrarJanelaSiai(principal);
    janelasExecucao().insert(QStringLiteral("TFrmGerarSEFIP"), [](QWidget* dono) {
        TFrmGerarSEFIP f(dono);
        f.exibir();
    });
    janelasExecucao().insert(QStringLiteral("TFrmGerarDIRF"), [](QWidget* dono) {
        TFrmGerarDIRF f(dono);
        f.exibir();
    });
    janelasExecucao().insert(QStringLiteral("TFrmGerarGED"), [](QWidget* dono) {
        TFrmGerarGED f(dono);
        f.exibir();
    });
    janelasExecucao().insert(QStringLiteral("TFrmGerarMANAD"), [](QWidget* dono) {
        TFrmGerarMANAD f(dono);
        f.exibir();
    });
    registrarJanelaPlanilhas(principal);
    registrarJanelaZelp(principal);
}

} // namespace tavrin
