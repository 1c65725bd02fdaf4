/*
 * Lists the interest entries of one debt and edits them in a box below the list. The JurosDivida
 * object holds the data and the rules; the Vinculador ties the month, value and account inputs to
 * its dataset. The window is either on the list or editing an entry, and editar() switches between
 * the two. While an entry is edited, the event filter checks the month and the value as the cursor
 * leaves them and opens the chart of accounts on F1.
 */
#include "registries/forms/TFrmJurosDivida.h"

#include "core/Contexto.h"
#include "kit/forms/ComboLookup.h"
#include "kit/forms/EditDinheiro.h"
#include "kit/forms/GradeDataset.h"
#include "kit/forms/Vinculador.h"
#include "registries/CadastroDividaConsolidada.h"
#include "shell/forms/TFrmContabilPCASP.h"

#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace tavrin {

namespace {

QPushButton* botao(const QString& nome, const QString& texto, QWidget* dono)
{
    auto* b = new QPushButton(texto, dono);
    b->setObjectName(nome);
    return b;
}

} // namespace

// The debt is read from the shared dividaSelecionada() once, here, so the caller must set it
// before creating the window; changing it later does not affect this one.
TFrmJurosDivida::TFrmJurosDivida(QWidget* parent)
    : JanelaModal(parent), juros_(std::make_unique<JurosDivida>(dividaSelecionada().id, dividaSelecionada().origem))
{
    setObjectName(QStringLiteral("TFrmJurosDivida"));
    setWindowTitle(QStringLiteral("Juros da Dívida"));
    // Opened before anything is built, since the title, the grid, the account list and the
    // bindings below all take their content from juros_.
    juros_->abrir();
    auto* layout = new QVBoxLayout(this);
    auto* titulo = new QLabel(juros_->titulo(), this);
    titulo->setObjectName(QStringLiteral("lblDivida"));
    layout->addWidget(titulo);
    grade_ = new GradeDataset(juros_->dados(), this);
    grade_->setObjectName(QStringLiteral("gridJuros"));
    layout->addWidget(grade_);

    auto* lista = new QHBoxLayout;
    incluir_ = botao(QStringLiteral("btnIncluir"), QStringLiteral("Incluir"), this);
    alterar_ = botao(QStringLiteral("btnAlterar"), QStringLiteral("Alterar"), this);
    excluir_ = botao(QStringLiteral("btnExcluir"), QStringLiteral("Excluir"), this);
    voltar_ = botao(QStringLiteral("btnVoltar"), QStringLiteral("Voltar"), this);
    for (QPushButton* b : {incluir_, alterar_, excluir_, voltar_})
        lista->addWidget(b);
    layout->addLayout(lista);

    dados_ = new QGroupBox(this);
    auto* form = new QFormLayout(dados_);
    mes_ = new QLineEdit(dados_);
    mes_->setObjectName(QStringLiteral("edMMAA"));
    mes_->setMaxLength(6);
    // The pattern accepts six digits or fewer, so a half-typed month can be edited freely and the
    // check waits for sairMes(). March 2024 is typed as 032024.
    mes_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,6}")), mes_));
    valor_ = new EditDinheiro(dados_);
    valor_->setObjectName(QStringLiteral("edValor"));
    conta_ = new ComboLookup(dados_);
    conta_->setObjectName(QStringLiteral("cbConta"));
    // The account by its code: the list shows each code, F1 the chart to pick from.
    conta_->configurar(juros_->contas(), QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO"), true);
    conta_->installEventFilter(this);
    conta_->setToolTip(QStringLiteral("F1 - Contas Contábil PCASP"));
    form->addRow(QStringLiteral("Mês e ano (mmaaaa):"), mes_);
    form->addRow(QStringLiteral("Valor R$:"), valor_);
    form->addRow(kRotuloContaJuros, conta_);
    auto* acoes = new QHBoxLayout;
    gravar_ = botao(QStringLiteral("btnGravar"), QStringLiteral("Gravar"), dados_);
    cancelar_ = botao(QStringLiteral("btnCancelar"), QStringLiteral("Cancelar"), dados_);
    acoes->addWidget(gravar_);
    acoes->addWidget(cancelar_);
    form->addRow(acoes);
    layout->addWidget(dados_);

    vinculo_ = new Vinculador(juros_->dados(), this);
    vinculo_->ligar(mes_, QStringLiteral("MMAA"));
    vinculo_->ligar(valor_, QStringLiteral("VALOR"));
    vinculo_->ligar(conta_, QStringLiteral("CONTABIL_PCASP"));
    // These two are watched for the cursor leaving them; the account is watched above mainly for
    // F1.
    mes_->installEventFilter(this);
    valor_->installEventFilter(this);

    // Editing starts only if juros_ agrees to open a new entry; on a refusal the window stays on
    // the list.
    connect(incluir_, &QPushButton::clicked, this, [this] {
        if (juros_->incluir())
            editar(true);
    });
    connect(alterar_, &QPushButton::clicked, this, [this] {
        if (juros_->alterar())
            editar(true);
    });
    connect(excluir_, &QPushButton::clicked, this, [this] { juros_->excluir(); });
    // The bindings are checked before the save. If gravar() refuses, the box stays enabled and the
    // entry remains open for correction.
    connect(gravar_, &QPushButton::clicked, this, [this] {
        vinculo_->conferir();
        if (juros_->gravar())
            editar(false);
    });
    // The entry is cancelled first, so the refresh inside editar() shows the data as it stands
    // after the cancel.
    connect(cancelar_, &QPushButton::clicked, this, [this] {
        juros_->cancelar();
        editar(false);
    });
    connect(voltar_, &QPushButton::clicked, this, &QDialog::accept);
    // Stays last: editar() touches the box, the list buttons and the bindings, which must all
    // exist by then.
    editar(false);
}

TFrmJurosDivida::~TFrmJurosDivida() = default;

// The box and the list buttons are enabled in turn, never together, so the user cannot move to
// another action or press Voltar with an entry open. Gravar and Cancelar are children of the box
// and follow its state. With the box disabled, eventFilter() also stops applying the leave checks.
void TFrmJurosDivida::editar(bool sim)
{
    dados_->setEnabled(sim);
    for (QPushButton* b : {incluir_, alterar_, excluir_, voltar_})
        b->setEnabled(!sim);
    vinculo_->atualizar();
    if (sim)
        mes_->setFocus();
}

bool TFrmJurosDivida::eventFilter(QObject* alvo, QEvent* evento)
{
    // F1 on the account is consumed even when the box is disabled. When it is enabled, the chart
    // runs modally, its choice arrives through ctx().CodigosSelecionados, and the refresh brings
    // the account set by escolherConta() to the screen.
    if (alvo == conta_ && evento->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(evento)->key() == Qt::Key_F1) {
        if (dados_->isEnabled()) {
            TFrmContabilPCASP janela(juros_->banco(), this);
            janela.exibir();
            juros_->escolherConta(ctx().CodigosSelecionados);
            vinculo_->atualizar();
            conta_->setFocus();
        }
        return true;
    }
    if (evento->type() == QEvent::FocusOut && dados_->isEnabled()) {
        // Leaving the month runs sairMes() and leaving the value runs sairValor(); the account has
        // no leave rule and passes. On a refusal the inputs are refreshed from the dataset and the
        // cursor returns to the one just left.
        const bool ok = alvo == mes_ ? juros_->sairMes() : alvo == valor_ ? juros_->sairValor() : true;
        if (!ok) {
            vinculo_->atualizar();
            static_cast<QWidget*>(alvo)->setFocus();
        }
    }
    // The focus event still goes on to the base class and the control, which need it to finish
    // their own handling.
    return JanelaModal::eventFilter(alvo, evento);
}

} // namespace tavrin
