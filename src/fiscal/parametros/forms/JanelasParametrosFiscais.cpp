#include "fiscal/parametros/forms/JanelasParametrosFiscais.h"

#include "core/Contexto.h"
#include "fiscal/parametros/ContasContabilRPPS.h"
#include "fiscal/parametros/MensagensParametros.h"
#include "fiscal/parametros/forms/TFrmCadComplemenrEduc.h"
#include "fiscal/parametros/forms/TFrmCadComplemenrEduc_ED11.h"
#include "fiscal/parametros/forms/TFrmCadComplemenrPrevPropria.h"
#include "fiscal/parametros/forms/TFrmCadComplemenrSaude.h"
#include "fiscal/parametros/forms/TFrmCadReoRgfDadosGerais.h"
#include "registries/forms/RegistryForm.h"
#include "shell/forms/TFrmPrincipal.h"

namespace tavrin {

namespace {

template <typename Janela>
void registrar(TFrmPrincipal& principal, const QString& classe)
{
    principal.registrarJanela(classe, [](QWidget* dono, const ComandoFaixa&) {
        if (!nivelParametrosFiscais(ctx().NivelAcesso))
            return;
        Janela janela(dono);
        janela.exibir();
    });
}

} // namespace

void registrarJanelasParametrosFiscais(TFrmPrincipal& principal)
{
    registrar<TFrmCadReoRgfDadosGerais>(principal, QStringLiteral("TFrmCadReoRgfDadosGerais"));
    registrar<TFrmCadComplemenrEduc>(principal, QStringLiteral("TFrmCadComplemenrEduc"));
    registrar<TFrmCadComplemenrEduc_ED11>(principal, QStringLiteral("TFrmCadComplemenrEduc_ED11"));
    registrar<TFrmCadComplemenrSaude>(principal, QStringLiteral("TFrmCadComplemenrSaude"));
    registrar<TFrmCadComplemenrPrevPropria>(principal, QStringLiteral("TFrmCadComplemenrPrevPropria"));
    principal.registrarJanela(QStringLiteral("TFrmContasContabilRPPS"), [](QWidget* dono, const ComandoFaixa&) {
        if (!nivelContasRPPS(ctx().NivelAcesso))
            return;
        RegistryForm janela(registroContasContabilRPPS(), dono);
        janela.exibir();
    });
}

} // namespace tavrin
