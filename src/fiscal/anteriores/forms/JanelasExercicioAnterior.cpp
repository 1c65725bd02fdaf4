/*
 * Ties two window names of the main window to openers that check the operator's level, build the
 * matching registry definition and show it in a RegistryForm.
 */
#include "fiscal/anteriores/forms/JanelasExercicioAnterior.h"

#include "core/Contexto.h"
#include "fiscal/anteriores/DespesasExercicioAnterior.h"
#include "fiscal/anteriores/ReceitasExercicioAnterior.h"
#include "fiscal/parametros/MensagensParametros.h"
#include "registries/forms/RegistryForm.h"
#include "shell/forms/TFrmPrincipal.h"

namespace tavrin {

// Level and competência are read when a window is opened, not at registration, so a change during
// the session takes effect at the next opening.
void registrarJanelasExercicioAnterior(TFrmPrincipal& principal)
{
    principal.registrarJanela(QStringLiteral("TFrmCadRecAnt"), [](QWidget* dono, const ComandoFaixa&) {
        if (!nivelParametrosFiscais(ctx().NivelAcesso))
            return;
        // The exercise's detail items: characters 3 to 6 of the competência.
        RegistryForm janela(registroReceitasExercicioAnterior(ctx().CompetenciaAtual.mid(2, 4)), dono);
        janela.exibir();
    });
    principal.registrarJanela(QStringLiteral("TFrmCadDesAnt"), [](QWidget* dono, const ComandoFaixa&) {
        if (!nivelParametrosFiscais(ctx().NivelAcesso))
            return;
        RegistryForm janela(registroDespesasExercicioAnterior(), dono);
        // The form is a local object and is destroyed as soon as exibir returns.
        janela.exibir();
    });
}

} // namespace tavrin
