/*
 * Puts two windows on the main window's ribbon and one in the execution screen's table. The ribbon
 * functions read the operator's level when they are called, so a level set after registration
 * counts, and a refused level returns without a message. The supplier statement has no level test
 * here; it is built from a value of the execution screen's shared state, read at the moment of
 * opening.
 */
#include "execution/forms/JanelasRestosAPagar.h"

#include "core/Contexto.h"
#include "execution/TelaExecucao.h"
#include "execution/forms/TFrmConsultarExtratoFinancFornecedor.h"
#include "execution/forms/TTelaExecucao.h"
#include "execution/forms/TfrmCadRestosAPg.h"
#include "execution/forms/TfrmCanRestosAPg.h"
#include "shell/forms/TFrmPrincipal.h"

namespace tavrin {

bool nivelCadastroRestosPermitido(int nivel)
{
    return nivel == 1;
}

bool nivelCancelamentoRestosPermitido(int nivel)
{
    return nivel == 1 || nivel == 2;
}

void registrarJanelasRestosAPagar(TFrmPrincipal& principal)
{
    principal.registrarJanela(QStringLiteral("TfrmCadRestosAPg"), [](QWidget* dono, const ComandoFaixa&) {
        if (!nivelCadastroRestosPermitido(ctx().NivelAcesso))
            return;
        TfrmCadRestosAPg janela(dono);
        janela.exibir();
    });
    principal.registrarJanela(QStringLiteral("TfrmCanRestosAPg"), [](QWidget* dono, const ComandoFaixa&) {
        if (!nivelCancelamentoRestosPermitido(ctx().NivelAcesso))
            return;
        TfrmCanRestosAPg janela(dono);
        janela.exibir();
    });
    janelasExecucao()[QStringLiteral("TFrmConsultarExtratoFinancFornecedor")] = [](QWidget* dono) {
        TFrmConsultarExtratoFinancFornecedor janela(valoresExecucao().ExtratoRestosAPagar, dono);
        janela.exibir();
    };
}

} // namespace tavrin
