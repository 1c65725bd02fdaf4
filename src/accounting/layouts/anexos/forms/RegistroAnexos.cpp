/*
 * Installs a callback that asks for the managing units, turns the choice into a request and shows
 * the financial statement in a preview owned by the calling widget.
 */
#include "accounting/layouts/anexos/forms/RegistroAnexos.h"

#include "accounting/layouts/anexos/EmissaoAnexos.h"
#include "core/Contexto.h"
#include "execution/forms/TTelaExecucao.h"
#include "report/forms/ReportOutput.h"
#include "shell/Bancos.h"
#include "shell/forms/TFrmSelecaoGenerica.h"

namespace tavrin {

void registrarDemonstrativoFinanceiroSagres()
{
    demonstrativoFinanceiroSagres() = [](QWidget* dono) {
        // A competência that cannot be parsed ends the action without a message, before any dialog
        // opens.
        const auto competencia = Competencia::deMMAAAA(ctx().CompetenciaAtual);
        if (!competencia)
            return;
        // The pick dialog of managing units (mode 1) answers in CodigosSelecionados.
        ctx().CodigosSelecionados = QStringLiteral("1");
        {
            // The inner block destroys the dialog before its answer is used.
            TFrmSelecaoGenerica janela(BancoAno(), dono);
            janela.exibir();
        }
        // No request from the selection means nothing is issued.
        const auto pedido = pedidoDemonstrativoSagres(ctx().CodigosSelecionados, *competencia);
        if (!pedido)
            return;
        emitirDemonstrativoFinanceiro(
            BancoAno(), *competencia, pedido->unidades, pedido->tituloRelatorio, pedido->subtituloRelatorio,
            [dono](const report::Preparer& documento, const QString&) { report::showPreview(documento, {}, dono); });
    };
}

} // namespace tavrin
