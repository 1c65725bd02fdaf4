/*
 * Shows one picker window whose look and behaviour depend on a numeric mode. The mode arrives as
 * text in CodigosSelecionados, and the same context field carries the answer back, so it must be
 * set before construction and read after closing. The selecao_ member owns the list, the filters
 * and the rules for an answer; the window only wires widgets to it. Choices are made either by
 * ticking a column of the list or by selecting grid rows, as porMarcacao tells, and most handlers
 * branch on that.
 */
#include "shell/forms/TFrmSelecaoGenerica.h"

#include "core/Contexto.h"
#include "shell/Bancos.h"
#include "kit/forms/EditCodigo.h"
#include "kit/forms/EditTexto.h"
#include "kit/forms/GradeDataset.h"
#include "kit/forms/GrupoRadio.h"
#include "shell/Selecao.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavrin {

namespace {

// Adding the edit and the button to the box's layout makes them children of the box, whatever
// parent they were built with. Hiding the box therefore hides both, which the CNPJ box relies on.
QGroupBox* caixa(const QString& titulo, QWidget* edit, QPushButton* botao, QWidget* dono)
{
    auto* c = new QGroupBox(titulo, dono);
    auto* l = new QHBoxLayout(c);
    l->addWidget(edit);
    l->addWidget(botao);
    return c;
}

} // namespace

// The mode is read once, here, before anything overwrites the context field. Text that is not a
// number gives mode 0, since toInt returns 0 on failure.
TFrmSelecaoGenerica::TFrmSelecaoGenerica(db::Database& banco, QWidget* parent)
    : JanelaModal(parent), selecao_(banco, ctx().CodigosSelecionados.toInt())
{
    setObjectName(QStringLiteral("TFrmSelecaoGenerica"));
    setWindowTitle(QStringLiteral("Selecione a Opção Desejada"));
    const int modo = selecao_.modo();
    selecao_.carregar();

    auto* dica = new QLabel(QStringLiteral("Segure a Tecla CTRL (Control) e clique nos códigos desejados"), this);
    // The CTRL hint only makes sense where several grid rows can be selected; ticking modes use
    // single selection.
    dica->setVisible(!selecao_.porMarcacao());
    auto* filtro = new QGroupBox(QStringLiteral(" Filtro "), this);
    auto* titulo = new QLabel(selecao_.titulo(), filtro);
    titulo->setObjectName(QStringLiteral("titulo"));
    (new QVBoxLayout(filtro))->addWidget(titulo);

    descricao_ = new EditTexto(modo == 5 ? EditTexto::Caixa::Maiuscula : EditTexto::Caixa::Livre, this);
    descricao_->setObjectName(QStringLiteral("Edit1"));
    auto* exibirTodos = new QPushButton(QStringLiteral("Exibir Todos"), this);
    auto* codigo = new EditCodigo(11, this);
    codigo->setObjectName(QStringLiteral("codigo"));
    auto* pesquisar = new QPushButton(QStringLiteral("Pesquisar"), this);
    auto* cnpj = new EditCodigo(14, this);
    cnpj->setObjectName(QStringLiteral("cnpj"));
    auto* pesquisarCnpj = new QPushButton(QStringLiteral("Pesquisar"), this);
    QGroupBox* caixaCnpj = caixa(QStringLiteral(" Consulta por C.N.P.J"), cnpj, pesquisarCnpj, this);
    caixaCnpj->setVisible(modo == 5);
    auto* ordenacao =
        new GrupoRadio(QStringLiteral(" Ordenação "), {QStringLiteral("Código"), QStringLiteral("Descrição")}, this);
    ordenacao->definirIndice(0);
    // Modes up to 2 can change the order; 3 and 4 show the choice greyed out, and mode 5 hides it.
    ordenacao->setEnabled(modo <= 2);
    ordenacao->setVisible(modo != 5);

    grade_ = new GradeDataset(selecao_.lista(), this);
    grade_->setObjectName(QStringLiteral("DBGrid1"));
    grade_->setSelectionMode(selecao_.porMarcacao() ? QAbstractItemView::SingleSelection
                                                    : QAbstractItemView::ExtendedSelection);
    if (selecao_.porMarcacao())
        grade_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    auto* mostrar = new QPushButton(QStringLiteral("Códigos Selecionados"), this);
    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setObjectName(QStringLiteral("OK"));
    cancelar_ = new QPushButton(QStringLiteral("Cancelar"), this);
    auto* marcar = new QPushButton(QStringLiteral("Marcar Todos"), this);
    auto* desmarcar = new QPushButton(QStringLiteral("Desmarcar Todos"), this);
    // Mode 2 disables these three buttons, but reject can still be reached by other ways of
    // closing, so respostaCancelar matters there too.
    for (QPushButton* b : {cancelar_, marcar, desmarcar})
        b->setEnabled(modo != 2);

    auto* topo = new QGridLayout;
    topo->addWidget(filtro, 0, 0);
    topo->addWidget(caixa(selecao_.legendaDescricao(), descricao_, exibirTodos, this), 0, 1);
    topo->addWidget(caixa(selecao_.legendaCodigo(), codigo, pesquisar, this), 1, 0);
    topo->addWidget(caixaCnpj, 1, 1);
    topo->addWidget(ordenacao, 0, 2, 2, 1);
    auto* botoes = new QHBoxLayout;
    for (QPushButton* b : {mostrar, marcar, desmarcar})
        botoes->addWidget(b);
    botoes->addStretch();
    botoes->addWidget(ok_);
    botoes->addWidget(cancelar_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(dica);
    layout->addLayout(topo);
    layout->addWidget(grade_);
    layout->addLayout(botoes);
    resize(720, 480);

    connect(descricao_, &QLineEdit::textChanged, this, [this](const QString& t) { selecao_.filtrarDescricao(t); });
    // Outside mode 4, clearing the edit is enough: its textChanged signal runs filtrarDescricao
    // with an empty text.
    connect(exibirTodos, &QPushButton::clicked, this, [this] {
        if (selecao_.modo() == 4)
            selecao_.exibirTodos();
        else
            descricao_->clear();
    });
    connect(pesquisar, &QPushButton::clicked, this, [this, codigo] { selecao_.pesquisarCodigo(codigo->text()); });
    connect(pesquisarCnpj, &QPushButton::clicked, this, [this, cnpj] { selecao_.pesquisarCnpj(cnpj->text()); });
    connect(ordenacao, &GrupoRadio::indiceAlterado, this, [this](int i) { selecao_.ordenar(i); });
    // A refused selection is dropped whole, not just the last row added. Clearing fires this
    // signal once more with no rows; clearing an empty selection changes nothing, so the handler
    // cannot loop. The link is to the grid's present selection model, and giving the grid another
    // model would lose it.
    connect(grade_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (!selecao_.selecaoAceita(grade_->linhasSelecionadas()))
            grade_->clearSelection();
    });
    connect(grade_, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) {
        // Modes 4 and 5: a click on a row ticks or unticks it (the check cell ticks by itself).
        db::Dataset& ds = selecao_.lista();
        // Toggling the check column here as well would undo the tick the cell has just made.
        if (!selecao_.porMarcacao() || grade_->modelo()->fieldOfColumn(i.column()) == ds.fieldIndex(kCampoSelecionado))
            return;
        // Grid rows count from 0 and records from 1, so a click on row 0 goes to record 1. The
        // record must be current before edit, because the toggle reads and writes the current
        // record.
        ds.setRecNo(i.row() + 1);
        ds.edit();
        ds.setValue(kCampoSelecionado, !ds.value(kCampoSelecionado).asBool());
        ds.post();
    });
    // In the ticking modes the marks live in the list; in the others they are the grid's
    // selection, so selectAll also passes through the selecaoAceita check above and may be cleared
    // again.
    connect(marcar, &QPushButton::clicked, this, [this] {
        if (selecao_.porMarcacao())
            selecao_.marcarTodos(true);
        else
            grade_->selectAll();
    });
    connect(desmarcar, &QPushButton::clicked, this, [this] {
        if (selecao_.porMarcacao())
            selecao_.marcarTodos(false);
        else
            grade_->clearSelection();
    });
    connect(mostrar, &QPushButton::clicked, this,
            [this] { selecao_.mostrarSelecionados(grade_->linhasSelecionadas()); });
    connect(ok_, &QPushButton::clicked, this, &TFrmSelecaoGenerica::confirmar);
    connect(cancelar_, &QPushButton::clicked, this, &TFrmSelecaoGenerica::reject);
}

TFrmSelecaoGenerica::~TFrmSelecaoGenerica()
{
    // The list is closed only here, because confirmar and reject both still ask selecao_ for their
    // answer.
    selecao_.fechar();
}

void TFrmSelecaoGenerica::confirmar()
{
    const auto resposta = selecao_.respostaOk(grade_->linhasSelecionadas());
    // No answer keeps the window open, with CodigosSelecionados still as it was.
    if (!resposta)
        return;
    ctx().CodigosSelecionados = *resposta;
    accept();
}

void TFrmSelecaoGenerica::reject()
{
    // Written before the base class ends the dialog, so the caller finds the answer as soon as
    // exibir returns.
    ctx().CodigosSelecionados = selecao_.respostaCancelar();
    JanelaModal::reject();
}

std::optional<QString> escolherUnidadesGestoras(QWidget* dono)
{
    // This "1" serves twice: it is the mode the constructor reads, and if it is still there
    // afterwards no answer was given. The field's earlier content is lost, even on cancel.
    ctx().CodigosSelecionados = QStringLiteral("1");
    {
        TFrmSelecaoGenerica janela(BancoAno(), dono);
        janela.exibir();
    }
    const QString resposta = ctx().CodigosSelecionados.trimmed();
    // Trimming is for this test only: a blank answer counts as empty, while a real one is returned
    // exactly as the dialog left it.
    if (resposta.isEmpty() || resposta == QLatin1String("1"))
        return std::nullopt;
    return ctx().CodigosSelecionados;
}

} // namespace tavrin
