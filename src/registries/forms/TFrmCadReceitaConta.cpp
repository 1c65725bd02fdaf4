/*
 * Links revenues to one bank account and removes those links. The grid shows the linked revenues;
 * incluir loads the ones on offer into the combo box, and gravar stores the chosen one. navegando
 * switches between browsing and choosing, and the list is reopened and relabelled after each
 * successful change.
 */
#include "registries/forms/TFrmCadReceitaConta.h"

#include "kit/forms/GradeDataset.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavrin {

TFrmCadReceitaConta::TFrmCadReceitaConta(db::Database& banco, int conta, int grupoConta, const QString& cabecalho,
                                         QWidget* parent)
    : JanelaModal(parent),
      banco_(banco),
      conta_(conta),
      grupoConta_(grupoConta),
      receitas_(QStringLiteral("cdsTBReceitaConta"), &banco)
{
    setObjectName(QStringLiteral("TFrmCadReceitaConta"));
    setWindowTitle(QStringLiteral("Cadastro de Receitas para  Conta Bancária"));
    receitas_.setReadOnly(true);
    // Bound only once: the later reopen calls in gravar and excluir run the same query and rely on
    // this value staying set.
    receitas_.setParam(QStringLiteral("conta"), conta);
    receitas_.reopen(kSqlReceitasDaConta);
    rotularReceitasDaConta(receitas_);
    auto* l = new QVBoxLayout(this);
    l->addWidget(new QLabel(cabecalho, this));
    grade_ = new GradeDataset(receitas_, this);
    grade_->setObjectName(QStringLiteral("DBGrid1"));
    l->addWidget(grade_);
    receita_ = new QComboBox(this);
    receita_->setObjectName(QStringLiteral("cbReceita"));
    l->addWidget(receita_);
    auto* botoes = new QHBoxLayout;
    const struct {
        QPushButton** b;
        const char* nome;
        const char* texto;
    } defs[] = {{&incluir_, "btnIncluir", "&Incluir"},
                {&excluir_, "btnExcluir", "&Excluir"},
                {&gravar_, "btnGravar", "Gravar"},
                {&cancelar_, "btnCancelar", "Cancelar"}};
    // Each pass stores the new button in the member whose address the table holds, so the loop
    // must finish before the connects and navegando use those members.
    for (const auto& d : defs) {
        *d.b = new QPushButton(QString::fromUtf8(d.texto), this);
        (*d.b)->setObjectName(QString::fromLatin1(d.nome));
        botoes->addWidget(*d.b);
    }
    auto* sair = new QPushButton(QStringLiteral("&Sair"), this);
    botoes->addWidget(sair);
    l->addLayout(botoes);
    connect(incluir_, &QPushButton::clicked, this, &TFrmCadReceitaConta::incluir);
    connect(excluir_, &QPushButton::clicked, this, &TFrmCadReceitaConta::excluir);
    connect(gravar_, &QPushButton::clicked, this, &TFrmCadReceitaConta::gravar);
    connect(cancelar_, &QPushButton::clicked, this, [this] { navegando(true); });
    connect(sair, &QPushButton::clicked, this, &QDialog::accept);
    navegando(true);
}

TFrmCadReceitaConta::~TFrmCadReceitaConta()
{
    // Members are destroyed before the QWidget base deletes its children. Deleting the widgets
    // here removes the grid while receitas_, the dataset it was built on, still exists.
    qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
}

// True means browsing, false means choosing a revenue; the two groups of controls are never
// enabled together. Going back to browsing empties the combo box, so a cancelled choice leaves
// nothing behind.
void TFrmCadReceitaConta::navegando(bool sim)
{
    incluir_->setEnabled(sim);
    excluir_->setEnabled(sim);
    grade_->setEnabled(sim);
    receita_->setEnabled(!sim);
    gravar_->setEnabled(!sim);
    cancelar_->setEnabled(!sim);
    if (sim) {
        receita_->clear();
        incluir_->setFocus();
    }
}

void TFrmCadReceitaConta::incluir()
{
    // The combo box is filled in the order of this list, which lets gravar use the combo index as
    // the list index: the third entry is index 2 in both.
    oferecidas_ = receitasOferecidas(banco_, conta_, grupoConta_);
    receita_->clear();
    for (const ReceitaOferecida& r : oferecidas_)
        receita_->addItem(r.codigo + QStringLiteral(" - ") + r.descricao + QStringLiteral(" (") + r.undGestora +
                          QStringLiteral(")"));
    // A combo box selects its first item by itself when filled; -1 undoes that, so a revenue is
    // saved only if the user chose one.
    receita_->setCurrentIndex(-1);
    navegando(false);
    receita_->setFocus();
}

void TFrmCadReceitaConta::gravar()
{
    const int i = receita_->currentIndex();
    if (i < 0) {
        relacionarReceita(banco_, conta_, {}); // says a revenue is missing
        receita_->setFocus();
        return;
    }
    // When the link is refused, the window stays in the choosing state with the selection intact.
    if (relacionarReceita(banco_, conta_, oferecidas_.value(i))) {
        receitas_.reopen(kSqlReceitasDaConta);
        rotularReceitasDaConta(receitas_);
        navegando(true);
    }
}

void TFrmCadReceitaConta::excluir()
{
    if (receitas_.isEmpty())
        return;
    // A link is identified by revenue, year and managing unit together within the account. The
    // list is read again only when the deletion went through.
    if (excluirRelacionamentoReceita(banco_, conta_, receitas_.value(QStringLiteral("RECEITA")).asString(),
                                     receitas_.value(QStringLiteral("ANO")).asString(),
                                     receitas_.value(QStringLiteral("UND_GESTORA")).asString())) {
        receitas_.reopen(kSqlReceitasDaConta);
        rotularReceitasDaConta(receitas_);
    }
}

} // namespace tavrin
