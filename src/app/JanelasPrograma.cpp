#include "app/JanelasPrograma.h"

#include "accounting/abertura/BalancoAbertura.h"
#include "accounting/abertura/forms/RegistroAbertura.h"
#include "accounting/atualizacao/forms/RegistroAtualizacao.h"
#include "accounting/layouts/anexos/forms/RegistroAnexos.h"
#include "accounting/balancete/forms/RegistroFinanceiroPatrimonial.h"
#include "accounting/pacote/forms/RegistroBalMensal.h"
#include "app/RelatoriosPacoteMensal.h"
#include "execution/TdmFinanceiro.h"
#include "execution/forms/RegistroJanelasExecucao.h"
#include "execution/forms/TTelaExecucao.h"
#include "exports/forms/RegistroImpressoesSagres.h"
#include "exports/forms/RegistroJanelasExportacao.h"
#include "fiscal/TdmRREOeRGF.h"
#include "fiscal/emissao/forms/TFrmRelatoriosReoRgf.h"
#include "fiscal/limites/AplicacaoRecursos.h"
#include "fiscal/limites/forms/TFrmRelatoriosConferencia.h"
#include "fiscal/parametros/forms/JanelasParametrosFiscais.h"
#include "fiscal/anteriores/forms/JanelasExercicioAnterior.h"
#include "interchange/forms/TFrmImportarExportar.h"
#include "planning/TdmCadastroPPA_LOA.h"
#include "planning/forms/RegistroJanelasPlanejamento.h"
#include "registries/forms/TfrmTabelas.h"
#include "reports/TdmRelatorios.h"
#include "reports/forms/TFrmRelatorios.h"
#include "reports/forms/TFrmCXGrid.h"
#include "reports/forms/TGraficoEvolucao_CaixaBanco_Empenhos_a_Pagar.h"
#include "reports/forms/TFrmPrepararImpressao.h"
#include "registries/forms/JanelasRegistros.h"
#include "shell/forms/TFrmPrincipal.h"
#include "statements/balanco/forms/RegistroBalancoAnual.h"
#include "statements/dcasp/layouts/RelatorioDCASP.h"
#include "statements/divida/forms/TFrmDividaRP.h"
#include "treasury/forms/JanelasRestosTesouraria.h"
#include "interchange/forms/RegistroJanelasIntercambio.h"

namespace tavrin {

void registrarJanelasPrograma(TFrmPrincipal& principal)
{
    registrarJanelasExecucao(principal);
    registrarJanelasRegistros(principal);
    registrarJanelasPlanejamento(principal);
    registrarJanelasRestosTesouraria(principal, janelasExecucao());
    registrarJanelasRelatorios(principal);
    registrarJanelasGrades(principal);
    registrarJanelasGraficos(principal);
    registrarJanelasDocumentos();
    registrarAtualizacaoMensal();
    registrarDemonstrativoFinanceiroSagres();
    registrarFinanceiroPatrimonial();
    registrarBalancoMensal(principal);
    registrarRelatoriosPacoteMensal();
    registrarJanelasParametrosFiscais(principal);
    registrarJanelasExercicioAnterior(principal);
    registrarJanelasBalancoAnual(principal);
    registrarJanelaRelatoriosReoRgf(principal);
    registrarJanelaRelatoriosConferencia(principal);
    ligarAplicacaoRecursosEducacaoSaude();
    registrarJanelaAbertura(principal);
    // The opening balance sheet prints with the DCASP balance-sheet layout.
    layoutBalancoPatrimonialAbertura() = balancoPatrimonialAbertura;
    registrarJanelasDividaRP(principal);
    registrarJanelasExportacao(principal);
    registrarImpressoesSagres();
    registrarJanelasIntercambio(principal);
    janelasExecucao().insert(QStringLiteral("TFrm_Cad_EventosContabeis"), abrirEventosContabeis);
    // The data modules of higher areas the execution screen and the table hub hold while open.
    modulosExecucao().push_back([] { return TdmRelatorios::criar(); });
    modulosExecucao().push_back([] { return TdmRREOeRGF::criar(); });
    modulosTabelas().push_back([] { return TdmFinanceiro::criar(); });
    modulosTabelas().push_back([] { return TdmCadastroPPA_LOA::criar(); });
}

} // namespace tavrin
