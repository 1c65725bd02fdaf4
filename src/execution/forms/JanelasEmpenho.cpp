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
    // The payroll-group registry behind the liquidation form's "...".
    janelasExecucao()[QStringLiteral("TFrmCAD_AgrupamentoFolhaPagamento")] = [](QWidget* dono) {
        abrirRegistro(QStringLiteral("TFrmCAD_AgrupamentoFolhaPagamento"), dono);
    };
    janelasExecucao()[QStringLiteral("TFrmConsultarFineceiro")] = [](QWidget* dono) {
        TFrmConsultarFineceiro(dono).exibir();
    };
}

} // namespace tavrin
