#include "app/JanelasPrograma.h"

#include "execution/forms/RegistroJanelasExecucao.h"
#include "execution/forms/TTelaExecucao.h"
#include "planning/forms/RegistroJanelasPlanejamento.h"
#include "registries/forms/JanelasRegistros.h"
#include "shell/forms/TFrmPrincipal.h"
#include "treasury/forms/JanelasRestosTesouraria.h"

namespace tavrin {

void registrarJanelasPrograma(TFrmPrincipal& principal)
{
    registrarJanelasExecucao(principal);
    registrarJanelasRegistros(principal);
    registrarJanelasPlanejamento(principal);
    registrarJanelasRestosTesouraria(principal);
    janelasExecucao().insert(QStringLiteral("TFrm_Cad_EventosContabeis"), abrirEventosContabeis);
}

} // namespace tavrin
