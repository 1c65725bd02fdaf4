/*
 * Fills three entries of the execution screen's window table with functions that build a window on
 * the stack, run it and drop it on return. The payroll-group entry takes its commitment from the
 * form that owns it, so it works only under the commitment form. The liquidation entry clears the
 * selected commitment number once its window has returned.
 */
#include "execution/forms/JanelasLiquidacao.h"

#include "core/Contexto.h"
#include "execution/Liquidacao.h"
#include "execution/forms/TFrmEmpenho.h"
#include "execution/forms/TFrmEstornoLiquidacao.h"
#include "execution/forms/TFrmLiquidacao.h"
#include "execution/forms/TFrmSelecionar.h"
#include "execution/forms/TTelaExecucao.h"
#include "shell/Bancos.h"

namespace tavrin {

void registrarJanelasLiquidacao()
{
    janelasExecucao()[QStringLiteral("TFrmSelecionar")] = [](QWidget* dono) {
        auto* empenho = qobject_cast<TFrmEmpenho*>(dono);
        // The cast gives null for a missing owner or one of another class; with no commitment to
        // read, the entry then does nothing.
        if (!empenho)
            return;
        db::Database& banco = BancoAno();
        const Empenho e = empenho->empenhoAtual();
        const ContextoLiquidacao c = ContextoLiquidacao::atual();
        // A commitment that already has its liquidation is being altered.
        const bool alteracao = empenhoTemLiquidacao(banco, e.NEMP);
        LiquidarEmpenhoFolha(
            banco, e,
            [&](const QStringList& codigos, const QString& proposto) {
                TFrmSelecionar pick(dono, banco, e, c, codigos, proposto, alteracao);
                pick.exibir();
                return pick.escolhido();
            },
            c);
    };
    janelasExecucao()[QStringLiteral("TFrmLiquidacao")] = [](QWidget* dono) {
        TFrmLiquidacao janela(dono);
        janela.exibir();
        // The form opened on a commitment serves that one call only.
        ctx().NumeroEmpenhoSelecionado = 0;
    };
    janelasExecucao()[QStringLiteral("TFrmEstornoLiquidacao")] = [](QWidget* dono) {
        TFrmEstornoLiquidacao(dono).exibir();
    };
}

} // namespace tavrin
