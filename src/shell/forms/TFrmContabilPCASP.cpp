/*
 * Lists the accounts of the chart, reloading them as the user types a code or a description, and
 * shows the function text of the current account under the grid. Each filter replaces the rows of
 * one dataset, which the grid, its colouring delegate and the function label all read. Whatever
 * closes the window goes through done(), which leaves the current account's code in the shared
 * context for the caller.
 */
#include "shell/forms/TFrmContabilPCASP.h"

#include "core/Contexto.h"
#include "kit/forms/EditCodigo.h"
#include "kit/forms/EditTexto.h"
#include "kit/forms/GradeDataset.h"
#include "shell/Selecao.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavrin {

namespace {

// Accounts that receive no entries are written in red.
class DelegadoPCASP : public db::GridDelegate {
public:
    DelegadoPCASP(const db::Dataset& lista, QObject* parent) : db::GridDelegate(parent), lista_(lista) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        db::GridDelegate::initStyleOption(option, index);
        // The row of the view is used directly as a row of the dataset, so the colouring is right
        // only while the grid shows the rows in dataset order, without sorting or filtering of its
        // own.
        if (contaSemLancamentos(lista_, index.row())) {
            option->palette.setColor(QPalette::Text, Qt::red);
            // The selected row is drawn with this other colour role; without it the account would
            // lose its red on being selected.
            option->palette.setColor(QPalette::HighlightedText, Qt::red);
        }
    }

private:
    const db::Dataset& lista_;
};

} // namespace

// Loads the whole chart first, then builds the widgets, and connects the filters last.
TFrmContabilPCASP::TFrmContabilPCASP(db::Database& banco, QWidget* parent)
    : JanelaModal(parent), banco_(banco), lista_(QStringLiteral("cdsTBContabilPCASP"))
{
    setObjectName(QStringLiteral("TFrmContabilPCASP"));
    setWindowTitle(QStringLiteral("Contas Contábil PCASP"));
    carregarContasPCASP(lista_, banco_, FiltroPCASP::Todas, {});

    codigo_ = new EditCodigo(9, this);
    descricao_ = new EditTexto(EditTexto::Caixa::Livre, this);
    auto* todas = new QPushButton(QStringLiteral("Todas as Contas"), this);
    auto* filtros = new QFormLayout;
    filtros->addRow(QStringLiteral("Código Contábil"), codigo_);
    filtros->addRow(QStringLiteral("Descrição"), descricao_);
    grade_ = new GradeDataset(lista_, this);
    // setItemDelegate() does not take ownership, so the grid is also given as the delegate's
    // parent to have it destroyed along with it.
    grade_->setItemDelegate(new DelegadoPCASP(lista_, grade_));
    funcao_ = new QLabel(this);
    funcao_->setWordWrap(true);
    auto* legenda = new QLabel(QStringLiteral("<span style='color:red'>Contas que NÃO Recebem Lançamentos</span>"
                                              "&nbsp;&nbsp;&nbsp;Contas que Recebem Lançamentos"),
                               this);
    auto* fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(todas);
    botoes->addWidget(legenda);
    botoes->addStretch();
    botoes->addWidget(fechar);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filtros);
    layout->addWidget(grade_);
    layout->addWidget(funcao_);
    layout->addLayout(botoes);
    resize(760, 520);

    // Called after each reload as well as on a change of row. A closed or empty list blanks the
    // label, so no text of an earlier account remains.
    auto mostrarFuncao = [this] {
        funcao_->setText(lista_.active() && !lista_.isEmpty() ? lista_.value(QStringLiteral("FUNCAO")).asString()
                                                              : QString());
    };
    connect(grade_, &GradeDataset::registroAtual, this, mostrarFuncao);
    // The filters do not combine: the field typed in last decides the list, and text in the other
    // one is ignored.
    connect(codigo_, &QLineEdit::textChanged, this, [this, mostrarFuncao](const QString& t) {
        carregarContasPCASP(lista_, banco_, FiltroPCASP::Codigo, t);
        mostrarFuncao();
    });
    connect(descricao_, &QLineEdit::textChanged, this, [this, mostrarFuncao] {
        carregarContasPCASP(lista_, banco_, FiltroPCASP::Descricao, descricao_->text());
        mostrarFuncao();
    });
    // Brings back the full list but leaves the text in both filter fields as it was.
    connect(todas, &QPushButton::clicked, this, [this, mostrarFuncao] {
        carregarContasPCASP(lista_, banco_, FiltroPCASP::Todas, {});
        mostrarFuncao();
    });
    connect(fechar, &QPushButton::clicked, this, &QDialog::accept);
    mostrarFuncao();
}

// Both accept() and reject() of a dialog end here, so there is no cancelled answer: the current
// account is handed over either way. An empty list stores an empty string, which also wipes what
// the context held before.
void TFrmContabilPCASP::done(int r)
{
    ctx().CodigosSelecionados =
        lista_.active() && !lista_.isEmpty() ? lista_.value(QStringLiteral("CODIGO")).asString() : QString();
    JanelaModal::done(r);
}

} // namespace tavrin
