#include "exports/forms/TFrmPlanilhas.h"

#include "core/Contexto.h"
#include "exports/siconfi/PreenchimentoDCA.h"
#include "shell/Bancos.h"
#include "shell/forms/TFrmEspera.h"
#include "shell/forms/TFrmPrincipal.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tavrin {

TFrmPlanilhas::TFrmPlanilhas(QWidget* parent) : JanelaModal(parent)
{
    setObjectName(QStringLiteral("TFrmPlanilhas"));
    setWindowTitle(QStringLiteral("Planilhas .XLS"));
    auto* col = new QVBoxLayout(this);
    auto* grupo = new QGroupBox(QStringLiteral(" Planilhas "), this);
    grupo->setObjectName(QStringLiteral("GroupBox1"));
    auto* lista = new QVBoxLayout(grupo);
    dca_ = new QRadioButton(QStringLiteral("SICONFI - DCA"), grupo);
    dca_->setObjectName(QStringLiteral("rbDCA"));
    dca_->setChecked(true);
    lista->addWidget(dca_);
    col->addWidget(grupo);
    auto* gerar = new QPushButton(QStringLiteral("&Gerar Planilha XLS"), this);
    gerar->setObjectName(QStringLiteral("btnGerar"));
    gerar->setAutoDefault(false);
    col->addWidget(gerar);
    connect(gerar, &QPushButton::clicked, this, [this] { gerarPlanilha(); });
    setMinimumWidth(320);
}

void TFrmPlanilhas::gerarPlanilha()
{
    if (dca_->isChecked())
        executarPlanilhaDCA(BancoAno(), ctx().CompetenciaAtual, CallbackEspera(this));
}

void registrarJanelaPlanilhas(TFrmPrincipal& principal)
{
    principal.registrarJanela(QStringLiteral("TFrmPlanilhas"), [](QWidget* dono, const ComandoFaixa&) {
        TFrmPlanilhas janela(dono);
        janela.exibir();
    });
}

} // namespace tavrin
