/*
 * Fills the caller's map with one opener per window, keyed by class name. Nothing is built at
 * registration: a window comes into being when its entry is called with the owner widget.
 */
#include "treasury/forms/JanelasConciliacao.h"

#include "treasury/forms/JanelaCaixa.h"
#include "treasury/forms/TEXECaixaTransferenciaEntreContas.h"
#include "treasury/forms/TEXECaixa_LancamentoContabil.h"
#include "treasury/forms/TFrmConcilicao.h"
#include "treasury/forms/TFrmConsultarEmpenhoPorTipoServico.h"
#include "treasury/forms/TFrmConsutarSaldoFicha.h"

namespace tavrin {

void registrarJanelasConciliacao(QMap<QString, std::function<void(QWidget*)>>& janelas)
{
    // The window is a temporary, destroyed as soon as exibir returns, so no state passes from one
    // opening to the next.
    janelas[QStringLiteral("TFrmConcilicao")] = [](QWidget* dono) { TFrmConcilicao(dono).exibir(); };
    janelas[QStringLiteral("TEXECaixaTransferenciaEntreContas")] = &abrirJanelaCaixa<TEXECaixaTransferenciaEntreContas>;
    janelas[QStringLiteral("TEXECaixa_LancamentoContabil")] = &abrirJanelaCaixa<TEXECaixa_LancamentoContabil>;
    janelas[QStringLiteral("TFrmConsutarSaldoFicha")] = [](QWidget* dono) { TFrmConsutarSaldoFicha(dono).exibir(); };
    janelas[QStringLiteral("TFrmConsultarEmpenhoPorTipoServico")] = [](QWidget* dono) {
        TFrmConsultarEmpenhoPorTipoServico(dono).exibir();
    };
}

} // namespace tavrin
