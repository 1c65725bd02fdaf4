/*
 * Finds one supplier and leaves its CPFCNPJ in the working context. Each filter reloads the same
 * list from the database through carregarFornecedores, and the grid shows that list. The filters
 * do not combine: the field changed last decides the content, whatever the other two still hold.
 * The competência limit goes along with every load.
 */
#include "shell/forms/TFrmSelecionarFornec.h"

#include "core/Contexto.h"
#include "kit/Mascaras.h"
#include "kit/forms/EditMascara.h"
#include "kit/forms/EditTexto.h"
#include "kit/forms/GradeDataset.h"
#include "shell/Selecao.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavrin {

// The database is held by reference and queried on each filter change, so it must outlive the
// dialog.
TFrmSelecionarFornec::TFrmSelecionarFornec(db::Database& banco, QWidget* parent, const QString& ateCompetencia)
    : JanelaModal(parent), banco_(banco), ateCompetencia_(ateCompetencia), lista_(QStringLiteral("cdsTBFornecAux"))
{
    setObjectName(QStringLiteral("TFrmSelecionarFornec"));
    setWindowTitle(QStringLiteral("Selecionar Fornecedor"));
    carregarFornecedores(lista_, banco_, FiltroSelecaoFornecedor::Todos, {}, ateCompetencia_);

    nome_ = new EditTexto(EditTexto::Caixa::Maiuscula, this);
    cnpj_ = new EditMascara(kMascaraCnpj, this);
    cpf_ = new EditMascara(kMascaraCpf, this);
    auto* filtros = new QFormLayout;
    filtros->addRow(QStringLiteral("Nome:"), nome_);
    filtros->addRow(QStringLiteral("CNPJ:"), cnpj_);
    filtros->addRow(QStringLiteral("CPF:"), cpf_);
    auto* grade = new GradeDataset(lista_, this);
    auto* todos = new QPushButton(QStringLiteral("Exibir &Todos"), this);
    selecionar_ = new QPushButton(QStringLiteral("&Selecionar"), this);
    auto* cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(todos);
    botoes->addStretch();
    botoes->addWidget(selecionar_);
    botoes->addWidget(cancelar);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filtros);
    layout->addWidget(grade);
    layout->addLayout(botoes);
    resize(640, 480);

    connect(nome_, &QLineEdit::textChanged, this, [this] {
        carregarFornecedores(lista_, banco_, FiltroSelecaoFornecedor::Nome, nome_->text(), ateCompetencia_);
    });
    // The document fields use textEdited, which fires only when the user edits, whereas the name's
    // textChanged also fires when code changes the text.
    connect(cnpj_, &QLineEdit::textEdited, this, [this] {
        carregarFornecedores(lista_, banco_, FiltroSelecaoFornecedor::Cnpj, cnpj_->valor(), ateCompetencia_);
    });
    connect(cpf_, &QLineEdit::textEdited, this, [this] {
        carregarFornecedores(lista_, banco_, FiltroSelecaoFornecedor::Cpf, cpf_->valor(), ateCompetencia_);
    });
    connect(todos, &QPushButton::clicked, this, [this] {
        // The casts give the three edits one common pointer type, which the braced list needs.
        for (QLineEdit* e :
             {static_cast<QLineEdit*>(nome_), static_cast<QLineEdit*>(cnpj_), static_cast<QLineEdit*>(cpf_)}) {
            // Without the blocker, clearing the name would emit textChanged and run a load by
            // empty name before the full load below.
            QSignalBlocker b(e);
            e->clear();
        }
        carregarFornecedores(lista_, banco_, FiltroSelecaoFornecedor::Todos, {}, ateCompetencia_);
    });
    connect(selecionar_, &QPushButton::clicked, this, [this] {
        // With no supplier listed there is no record to read, so the click does nothing and the
        // window stays open.
        if (lista_.isEmpty())
            return;
        // The answer comes from the list's current record, not from the filter fields.
        ctx().FornecedorSelecionado = lista_.value(QStringLiteral("CPFCNPJ")).asString();
        accept();
    });
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
}

} // namespace tavrin
