#include "execution/forms/JanelasEmpenho.h"

#include "core/Contexto.h"
#include "execution/AnulacaoEmpenho.h"
#include "execution/forms/TFrmConsultarEmpenho.h"
#include "execution/forms/TFrmConsultarFineceiro.h"
#include "execution/forms/TFrmEstornoEmpenho.h"
#include "execution/forms/TTelaExecucao.h"
#include "registries/forms/RegistryForm.h"

namespace tavrin {

void registrarJanelasEmpenho()
{
    janelasExecucao()[QStringLiteral("TFrmEstornoEmpenho")] = [](QWidget* dono) {
        // The level is checked again here, where the form opens.
        if (anulacaoPermitidaNivel(ctx().NivelAcesso))
            TFrmEstornoEmpenho(dono).exibir();
    };
    janelasExecucao()[QStringLiteral("TFrmConsultarEmpenho")] = [](QWidget* dono) {
        TFrmConsultarEmpenho(dono).exibir();
    };
    // The registries behind the "..." of the liquidation form (payroll
    // groups) and of the commitment form (kinds of service).
    for (const QString& registro :
         {QStringLiteral("TFrmCAD_AgrupamentoFolhaPagamento"), QStringLiteral("TFrmServicoDesp")})
        janelasExecucao()[registro] = [registro](QWidget* dono) { abrirRegistro(registro, dono); };
    janelasExecucao()[QStringLiteral("TFrmConsultarFineceiro")] = [](QWidget* dono) {
        TFrmConsultarFineceiro(dono).exibir();
    };
}

} // namespace tavrin
