#include "registries/forms/JanelasRegistros.h"

#include "registries/Registros.h"
#include "registries/forms/RegistryForm.h"
#include "shell/Bancos.h"
#include "registries/forms/TFrmFornecedor.h"
#include "registries/forms/TFrmPContas.h"
#include "registries/forms/TFrm_Cad_EventosContabeis.h"
#include "registries/forms/TfrmTabelas.h"
#include "shell/forms/TFrmPrincipal.h"
#include "registries/forms/TFrmLicitacao.h"
#include "registries/forms/TFrmObras.h"

namespace tavrin {

void registrarJanelasRegistros(TFrmPrincipal& principal)
{
    for (const RegistryDef& d : todosRegistros())
        principal.registrarJanela(
            d.classe, [classe = d.classe](QWidget* dono, const ComandoFaixa&) { abrirRegistro(classe, dono); });
    principal.registrarJanela(QStringLiteral("TFrmLicitacao"),
                              [](QWidget* dono, const ComandoFaixa&) { TFrmLicitacao(BancoAno(), dono).exibir(); });
    principal.registrarJanela(QStringLiteral("TFrmObras"),
                              [](QWidget* dono, const ComandoFaixa&) { TFrmObras(BancoAno(), dono).exibir(); });
    principal.registrarJanela(QStringLiteral("TFrmFornecedor"), [](QWidget* dono, const ComandoFaixa&) {
        TFrmFornecedor janela(dono);
        janela.exibir();
    });
    principal.registrarJanela(QStringLiteral("TFrmPContas"), [](QWidget* dono, const ComandoFaixa&) {
        TFrmPContas janela(BancoAno(), dono);
        janela.exibir();
    });
    principal.registrarJanela(QStringLiteral("TfrmTabelas"), [](QWidget* dono, const ComandoFaixa&) {
        TfrmTabelas hub(dono);
        hub.exibir();
    });
}

bool abrirJanelaRegistro(const QString& classe, QWidget* dono)
{
    if (abrirRegistro(classe, dono))
        return true;
    if (classe == QStringLiteral("TFrmObras")) {
        TFrmObras(BancoAno(), dono).exibir();
    } else if (classe == QStringLiteral("TFrmLicitacao")) {
        TFrmLicitacao(BancoAno(), dono).exibir();
    } else if (classe == QStringLiteral("TFrmFornecedor")) {
        TFrmFornecedor janela(dono);
        janela.exibir();
    } else {
        return false;
    }
    return true;
}

void abrirEventosContabeis(QWidget* dono)
{
    TFrm_Cad_EventosContabeis janela(BancoAno(), dono);
    janela.exibir();
}

} // namespace tavrin
