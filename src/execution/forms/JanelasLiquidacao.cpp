#include "execution/forms/JanelasLiquidacao.h"

#include "core/Contexto.h"
#include "core/Interaction.h"
#include "execution/Liquidacao.h"
#include "execution/forms/TFrmEmpenho.h"
#include "execution/forms/TFrmEstornoLiquidacao.h"
#include "execution/forms/TFrmLiquidacao.h"
#include "execution/forms/TTelaExecucao.h"
#include "shell/Bancos.h"

namespace tavrin {

namespace {

const QString kCaptionSelecionar = QStringLiteral("S E L E Ç Ã O");
const QString kTituloGrupoFolha = QStringLiteral("Seleção do Código de Agrupamento da Folha");

QString escolherGrupoFolha(const QStringList& codigos, const QString& proposto)
{
    if (codigos.isEmpty())
        return {};
    const int atual = std::max(0, int(codigos.indexOf(proposto)));
    // The pick closes only through a choice: a cancelled pick keeps the proposed row.
    const auto escolha = ui().pick(kCaptionSelecionar, kTituloGrupoFolha, codigos, atual);
    return codigos.value(escolha.value_or(atual));
}

} // namespace

void registrarJanelasLiquidacao()
{
    janelasExecucao()[QStringLiteral("TFrmSelecionar")] = [](QWidget* dono) {
        auto* empenho = qobject_cast<TFrmEmpenho*>(dono);
        if (!empenho)
            return;
        LiquidarEmpenhoFolha(BancoAno(), empenho->empenhoAtual(), escolherGrupoFolha, ContextoLiquidacao::atual());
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
