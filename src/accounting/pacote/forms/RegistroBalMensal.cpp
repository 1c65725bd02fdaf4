#include "accounting/pacote/forms/RegistroBalMensal.h"

#include "accounting/pacote/forms/TFrmBalMensal.h"
#include "core/Contexto.h"
#include "execution/forms/TTelaExecucao.h"
#include "shell/forms/TFrmPrincipal.h"

namespace tavrin {

namespace {

void abrir(QWidget* dono)
{
    TFrmBalMensal janela(dono);
    janela.exibir();
}

} // namespace

void registrarBalancoMensalExecucao()
{
    janelasExecucao().insert(QStringLiteral("TFrmBalMensal"), [](QWidget* dono) {
        // The same operators as the ribbon's "Balanço Mensal".
        if (ctx().NivelAcesso != 1 && ctx().NivelAcesso != 2)
            return;
        abrir(dono);
    });
}

void registrarBalancoMensal(TFrmPrincipal& principal)
{
    principal.registrarJanela(QStringLiteral("TFrmBalMensal"), [](QWidget* dono, const ComandoFaixa&) { abrir(dono); });
    registrarBalancoMensalExecucao();
}

} // namespace tavrin
