#include "planning/forms/RegistroJanelasPlanejamento.h"

#include "planning/PercentuaisAplicacao.h"
#include "planning/forms/TDespesaNovo.h"
#include "planning/forms/TFrmCadComplemenrLDO.h"
#include "planning/forms/TLOADespesaNovo.h"
#include "planning/forms/TReceitaANTLOANovo.h"
#include "planning/forms/TReceitaLOANovo.h"
#include "planning/forms/TReceitaNovo.h"
#include "planning/forms/TTelaLOA.h"
#include "planning/forms/TTelaLOACompetencia.h"
#include "planning/forms/TTelaLaPPA.h"
#include "registries/forms/RegistryForm.h"
#include "shell/Bancos.h"
#include "shell/forms/TFrmPrincipal.h"

namespace tavrin {

namespace {

template <typename Janela>
void registrar(TFrmPrincipal& principal, const QString& classe)
{
    principal.registrarJanela(classe, [](QWidget* dono, const ComandoFaixa&) {
        Janela janela(dono);
        janela.exibir();
    });
}

} // namespace

void registrarJanelasPlanejamento(TFrmPrincipal& principal)
{
    registrar<TReceitaNovo>(principal, QStringLiteral("TReceitaNovo"));
    registrar<TDespesaNovo>(principal, QStringLiteral("TDespesaNovo"));
    registrar<TReceitaLOANovo>(principal, QStringLiteral("TReceitaLOANovo"));
    registrar<TLOADespesaNovo>(principal, QStringLiteral("TLOADespesaNovo"));
    // "Evolução da Receita" and "Evolução da Despesa": the kind is in TipoHistoricoLOA.
    registrar<TReceitaANTLOANovo>(principal, QStringLiteral("TReceitaANTLOANovo"));
    registrar<TTelaLaPPA>(principal, QStringLiteral("TTelaLaPPA"));
    principal.registrarJanela(QStringLiteral("TFrmCadComplemenrLDO"), [](QWidget* dono, const ComandoFaixa&) {
        TFrmCadComplemenrLDO janela(BancoAno(), dono);
        janela.exibir();
    });
    principal.registrarJanela(QStringLiteral("TFrmPercentuais"), [](QWidget* dono, const ComandoFaixa&) {
        RegistryForm janela(registroPercentuais(), dono);
        janela.exibir();
    });
    // The LOA's "Competência" and "Relatórios" share the class: each opens its own tab.
    principal.registrarJanela(QStringLiteral("TTelaLOA"), [](QWidget* dono, const ComandoFaixa& comando) {
        if (comando.acao == QLatin1String("ActionLOACompetencia")) {
            TTelaLOACompetencia janela(dono);
            janela.exibir();
            return;
        }
        TTelaLOA janela(dono);
        janela.exibir();
    });
}

} // namespace tavrin
