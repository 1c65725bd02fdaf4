#include "statements/balanco/forms/RegistroBalancoAnual.h"

#include "execution/forms/TTelaExecucao.h"
#include "shell/forms/TFrmPrincipal.h"
#include "statements/balanco/BalancoAnual.h"
#include "statements/balanco/forms/TFrmBalancoAnual.h"

namespace tavrin {

void registrarJanelasBalancoAnual(TFrmPrincipal& principal)
{
    // Step 30 of the run: the trial balances and the DCASP statements rebuilt under the journal lock.
    atualizacaoMCASP() = [](db::Database& banco, const QString& competencia, const QString& operador,
                            const PassosAtualizacaoMCASP& passos) {
        if (const std::optional<Competencia> c = Competencia::deMMAAAA(competencia))
            AtualizarInformacoesMCASP(banco, *c, operador, passos);
    };
    principal.registrarJanela(QStringLiteral("TFrmBalancoAnual"), [](QWidget* dono, const ComandoFaixa&) {
        TFrmBalancoAnual janela(dono);
        janela.exibir();
    });
    janelasExecucao().insert(QStringLiteral("TFrmBalancoAnual"), [](QWidget* dono) {
        TFrmBalancoAnual janela(dono);
        janela.exibir();
    });
}

} // namespace tavrin
