/*
 * Offers a list of accounts to pick from, either several by a check column or, in mode 3, just the
 * current row. The shared string CodigosSelecionados works in both directions: the constructor
 * reads the mode from it and done() overwrites it with the answer. Everything between acts on one
 * dataset, which the filters reload and the check buttons edit.
 */
#include "shell/forms/TFrmPesquisaGeral.h"

#include "core/Contexto.h"
#include "core/Interaction.h"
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

// The mode has to be read before anything else writes to CodigosSelecionados. Text that is not a
// number gives 0, which this window treats as multiple choice, like every value but 3.
TFrmPesquisaGeral::TFrmPesquisaGeral(db::Database& banco, QWidget* parent, const QString& anoRP)
    : JanelaModal(parent),
      banco_(banco),
      modo_(ctx().CodigosSelecionados.toInt()),
      anoRP_(anoRP),
      lista_(QStringLiteral("cdsPesquisaGeral"))
{
    setObjectName(QStringLiteral("TFrmPesquisaGeral"));
    setWindowTitle(QStringLiteral("Pesquisa"));
    carregarContasPesquisa(lista_, banco_, modo_, {}, {}, anoRP_);
    const bool multipla = modo_ != 3;

    auto* codigo = new EditCodigo(10, this);
    auto* pesquisar = new QPushButton(QStringLiteral("Pesquisar"), this);
    auto* descricao = new EditTexto(EditTexto::Caixa::Livre, this);
    auto* conta = new EditCodigo(32767, this);
    // In mode 3 the code and description are read only, which leaves the account field as the way
    // to narrow the list.
    descricao->setReadOnly(!multipla);
    codigo->setReadOnly(!multipla);
    auto* filtros = new QFormLayout;
    auto* linhaCodigo = new QHBoxLayout;
    linhaCodigo->addWidget(codigo);
    linhaCodigo->addWidget(pesquisar);
    filtros->addRow(QStringLiteral("Código"), linhaCodigo);
    filtros->addRow(QStringLiteral("Descrição"), descricao);
    filtros->addRow(QStringLiteral("Conta"), conta);
    grade_ = new GradeDataset(lista_, this);
    auto* dica = new QLabel(QStringLiteral("Segure a Tecla CTRL (Control) e clique nos códigos desejados"), this);
    auto* marcar = new QPushButton(QStringLiteral("Marcar Todos"), this);
    auto* desmarcar = new QPushButton(QStringLiteral("Desmarcar Todos"), this);
    for (QWidget* w : std::initializer_list<QWidget*>{dica, marcar, desmarcar})
        w->setVisible(multipla);
    selecionar_ = new QPushButton(QStringLiteral("&Selecionar"), this);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(marcar);
    botoes->addWidget(desmarcar);
    botoes->addStretch();
    botoes->addWidget(selecionar_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filtros);
    layout->addWidget(dica);
    layout->addWidget(grade_);
    layout->addLayout(botoes);
    resize(640, 480);

    // Each filter reloads with the other one empty, so description and account do not combine; the
    // last one typed in decides the list.
    connect(descricao, &QLineEdit::textChanged, this,
            [this](const QString& t) { carregarContasPesquisa(lista_, banco_, modo_, t, {}, anoRP_); });
    connect(conta, &QLineEdit::textChanged, this,
            [this](const QString& t) { carregarContasPesquisa(lista_, banco_, modo_, {}, t, anoRP_); });
    connect(pesquisar, &QPushButton::clicked, this, [this, codigo] {
        // Moves to the row with that code among those loaded, without filtering. An empty field is
        // searched as 0.
        if (!lista_.locate(QStringLiteral("CODIGO"), {db::Value(codigo->text().toLongLong())}))
            ui().info(kMsgCodigoNaoLocalizado);
    });
    // Walks the loaded rows and posts each one separately, so accounts left out by the current
    // filter are not touched. It ends on the first row, since the loop leaves the dataset past the
    // last.
    auto marcarTodos = [this](bool m) {
        for (lista_.first(); !lista_.eof(); lista_.next()) {
            lista_.edit();
            lista_.setValue(kCampoSelecionado, m);
            lista_.post();
        }
        lista_.first();
    };
    connect(marcar, &QPushButton::clicked, this, [marcarTodos] { marcarTodos(true); });
    connect(desmarcar, &QPushButton::clicked, this, [marcarTodos] { marcarTodos(false); });
    connect(selecionar_, &QPushButton::clicked, this, [this] {
        // Requires at least one checked row in the multiple modes; mode 3 passes straight on,
        // because the current row is the answer.
        if (modo_ != 3 && marcados(lista_, QStringLiteral("CODIGO")).isEmpty()) {
            ui().error(kMsgEscolhaUmRegistro);
            return;
        }
        accept();
    });
}

// Runs for every way of closing, so checked accounts are returned even when the window is
// dismissed without the select button. In mode 3 an empty list gives an empty string.
void TFrmPesquisaGeral::done(int r)
{
    if (modo_ == 3)
        ctx().CodigosSelecionados = lista_.isEmpty() ? QString() : lista_.value(QStringLiteral("CODIGO")).asString();
    else
        ctx().CodigosSelecionados = listaParaSql(marcados(lista_, QStringLiteral("CODIGO")));
    // Closed only after the answer has been read from its rows.
    lista_.close();
    JanelaModal::done(r);
}

} // namespace tavrin
