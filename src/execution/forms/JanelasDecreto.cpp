#include "execution/forms/JanelasDecreto.h"

#include "core/Contexto.h"
#include "execution/forms/TFrmDecreto.h"
#include "execution/forms/TFrmRemanejamentoRecursos.h"
#include "execution/forms/TTelaExecucao.h"

namespace tavrin {

void registrarJanelasDecreto()
{
    janelasExecucao()[QStringLiteral("TFrmDecreto")] = [](QWidget* dono) { abrirDecreto(dono); };
    for (const bool elemento : {false, true}) {
        const QString nome =
            elemento ? QStringLiteral("TFrmRemanejamentoRecursosNDESP") : QStringLiteral("TFrmRemanejamentoRecursos");
        janelasExecucao()[nome] = [elemento](QWidget* dono) {
            if (!nivelDecretoPermitido(ctx().NivelAcesso))
                return;
            TFrmRemanejamentoRecursos janela(elemento, dono);
            janela.exibir();
        };
    }
}

} // namespace tavrin
