#include "execution/forms/JanelasEmpenho.h"

#include "core/Contexto.h"
#include "execution/AnulacaoEmpenho.h"
#include "execution/forms/TFrmConsultarEmpenho.h"
#include "execution/forms/TFrmConsultarFineceiro.h"
#include "execution/forms/TFrmEstornoEmpenho.h"
#include "execution/forms/TTelaExecucao.h"

namespace tavrin {

void registrarJanelasEmpenho()
{
    janelasExecucao()[QStringLiteral("TFrmEstornoEmpenho")] = [](QWidget* dono) {
        // The level is checked again here, where the form opens.
        if (anulacaoPermitidaNivel(ctx().NivelAcesso))
            TFrmEstornoEmpenho(dono).exibir();
    };
    janelasExecucao()[QStringLiteral("TFrmConsultarEmpenho")] = [](QWidget* dono) {
        TFrmConsultarEmpenho(dono).exibir();
    };
    janelasExecucao()[QStringLiteral("TFrmConsultarFineceiro")] = [](QWidget* dono) {
        TFrmConsultarFineceiro(dono).exibir();
    };
}

} // namespace tavrin
