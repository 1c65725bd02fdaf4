/*
 * Gathers the window registrations of the execution and treasury areas into two places: the table
 * janelasExecucao(), keyed by window name, and the main window's ribbon. What is stored are
 * functions, so the windows opened by the functions written here do not exist until one is called,
 * and they are destroyed when it returns. The two ribbon functions here test the operator's level
 * on opening and return silently when it is refused.
 */
#include "execution/forms/RegistroJanelasExecucao.h"

#include "core/Contexto.h"
#include "execution/ReservaOrcamentaria.h"
#include "execution/forms/JanelasDecreto.h"
#include "execution/forms/JanelasEmpenho.h"
#include "execution/forms/TEXECaixaDespesaOrcamentaria.h"
#include "execution/forms/JanelasLiquidacao.h"
#include "execution/forms/JanelasRestosAPagar.h"
#include "execution/forms/TFrmEmpenho.h"
#include "execution/forms/TFrmReservaOrcamentaria.h"
#include "execution/forms/TTelaExecucao.h"
#include "shell/forms/TFrmPrincipal.h"
#include "treasury/forms/JanelasConciliacao.h"
#include "treasury/forms/JanelasTesouraria.h"

namespace tavrin {

void registrarJanelasExecucao(TFrmPrincipal& principal)
{
    registrarJanelasDecreto();
    registrarJanelasLiquidacao();
    registrarJanelasEmpenho();
    registrarJanelasConciliacao(janelasExecucao());
    registrarJanelasTesouraria(janelasExecucao());
    registrarJanelasRestosAPagar(principal);
    janelasExecucao()[QStringLiteral("TFrmEmpenho")] = [](QWidget* dono) { TFrmEmpenho(dono).exibir(); };
    janelasExecucao()[QStringLiteral("TEXECaixaDespesaOrcamentaria")] = [](QWidget* dono) {
        TEXECaixaDespesaOrcamentaria(dono).exibir();
    };
    registrarJanelasTesouraria(janelasExecucao());
    // The permitted levels come with the ribbon command, not from a fixed rule as for the
    // reservations below.
    principal.registrarJanela(QStringLiteral("TTelaExecucao"), [](QWidget* dono, const ComandoFaixa& comando) {
        // The level is checked again here, where the screen opens.
        if (!comando.niveis.permite(ctx().NivelAcesso))
            return;
        TTelaExecucao tela(dono);
        tela.exibir();
    });
    principal.registrarJanela(QStringLiteral("TFrmReservaOrcamentaria"), [](QWidget* dono, const ComandoFaixa&) {
        if (!nivelReservaPermitido(ctx().NivelAcesso))
            return;
        TFrmReservaOrcamentaria janela(dono);
        janela.exibir();
    });
}

} // namespace tavrin
