#include "planning/forms/RegistroJanelasPlanejamento.h"

#include "planning/forms/TDespesaNovo.h"
#include "planning/forms/TLOADespesaNovo.h"
#include "planning/forms/TReceitaLOANovo.h"
#include "planning/forms/TReceitaNovo.h"
#include "planning/forms/TTelaLOA.h"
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
    // Only the emission tab exists so far: the "Competência" action that shares the class opens nothing yet.
    principal.registrarJanela(QStringLiteral("TTelaLOA"), [](QWidget* dono, const ComandoFaixa& comando) {
        if (comando.acao != QLatin1String("ActionLOAEmissao"))
            return;
        TTelaLOA janela(dono);
        janela.exibir();
    });
}

} // namespace tavrin
