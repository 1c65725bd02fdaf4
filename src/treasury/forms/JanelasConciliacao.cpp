#include "treasury/forms/JanelasConciliacao.h"

#include "treasury/forms/TFrmConcilicao.h"
#include "treasury/forms/TFrmConsultarEmpenhoPorTipoServico.h"
#include "treasury/forms/TFrmConsutarSaldoFicha.h"

namespace tavrin {

void registrarJanelasConciliacao(QMap<QString, std::function<void(QWidget*)>>& janelas)
{
    janelas[QStringLiteral("TFrmConcilicao")] = [](QWidget* dono) { TFrmConcilicao(dono).exibir(); };
    janelas[QStringLiteral("TFrmConsutarSaldoFicha")] = [](QWidget* dono) { TFrmConsutarSaldoFicha(dono).exibir(); };
    janelas[QStringLiteral("TFrmConsultarEmpenhoPorTipoServico")] = [](QWidget* dono) {
        TFrmConsultarEmpenhoPorTipoServico(dono).exibir();
    };
}

} // namespace tavrin
