#include "exports/forms/RegistroImpressoesSagres.h"

#include "core/Contexto.h"
#include "execution/forms/TTelaExecucao.h"
#include "exports/sagres/TQrRel_Sagres_Conferencia.h"
#include "exports/sagres/TQrRel_Sagres_Contas.h"
#include "report/forms/ReportOutput.h"
#include "shell/Bancos.h"
#include "shell/forms/TFrmSelecaoGenerica.h"

namespace tavrin {

void registrarImpressoesSagres()
{
    impressaoConferenciaCvdSagres() = [](QWidget* dono) {
        const auto competencia = Competencia::deMMAAAA(ctx().CompetenciaAtual);
        if (!competencia)
            return;
        const auto resposta = escolherUnidadesGestoras(dono);
        const auto pedido = resposta ? pedidoConferenciaCvd(*resposta, *competencia) : std::nullopt;
        if (!pedido)
            return;
        TQrRel_Sagres_Conferencia rel(conferenciaCvdSagres(BancoAno(), *competencia, pedido->unidades),
                                      pedido->tituloRelatorio, pedido->subtituloRelatorio);
        report::showPreview(report::preparerOf(rel), {}, dono);
    };
    impressaoCheckListContasSagres() = [](QWidget* dono) {
        TQrRel_Sagres_Contas rel(contasCheckListSagres(BancoAno()), ctx().UnidadeGestora, ctx().CompetenciaAtual);
        report::showPreview(report::preparerOf(rel), {}, dono);
    };
}

} // namespace tavrin
