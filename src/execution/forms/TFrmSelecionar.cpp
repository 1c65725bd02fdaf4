/*
 * Lets the user pick one payroll grouping code from a list that can be searched by code or
 * description, switched to the codes of reversed settlements, or extended through the registration
 * window. A new set of codes enters through recarregar, which clears the searches and goes on to
 * filtrar; that narrows lista_ into mostrados_, and mostrar draws it. Grid rows and mostrados_
 * share their indexes, and escolhido relies on this to turn the current row into a code. The
 * window closes by accepting, since reject does nothing.
 */
#include "execution/forms/TFrmSelecionar.h"

#include "execution/forms/TTelaExecucao.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tavrin {

TFrmSelecionar::TFrmSelecionar(QWidget* parent, db::Database& banco, const Empenho& e, const ContextoLiquidacao& c,
                               const QStringList& oferecidos, const QString& proposto, bool alteracao)
    : JanelaModal(parent),
      banco_(banco),
      e_(e),
      c_(c),
      oferecidos_(oferecidos),
      proposto_(proposto),
      alteracao_(alteracao)
{
    setObjectName(QStringLiteral("TFrmSelecionar"));
    setWindowTitle(QStringLiteral("S E L E Ç Ã O"));
    setWindowFlags(windowFlags() & ~Qt::WindowCloseButtonHint & ~Qt::WindowContextHelpButtonHint);

    auto* caixa = new QGroupBox(QStringLiteral("Seleção do Código de Agrupamento da Folha"), this);
    auto* lc = new QVBoxLayout(caixa);
    grade_ = new QTableWidget(0, 2, caixa);
    grade_->setObjectName(QStringLiteral("DBGrid1"));
    grade_->setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral("Descrição")});
    grade_->horizontalHeader()->setStretchLastSection(true);
    grade_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade_->setSelectionMode(QAbstractItemView::SingleSelection);
    grade_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade_->setAlternatingRowColors(true);
    lc->addWidget(grade_);
    estornados_ =
        new QCheckBox(QStringLiteral("Selecionar o código de agrupamento de uma liquidação estornada..."), caixa);
    estornados_->setObjectName(QStringLiteral("CheckBox1"));
    lc->addWidget(estornados_);
    auto* pesquisa = new QHBoxLayout;
    porCodigo_ = new QLineEdit(caixa);
    porCodigo_->setObjectName(QStringLiteral("EditPesquisarCodigo"));
    porDescricao_ = new QLineEdit(caixa);
    porDescricao_->setObjectName(QStringLiteral("EditPesquisarDescricao"));
    pesquisa->addWidget(new QLabel(QStringLiteral("Pesquisar Código"), caixa));
    pesquisa->addWidget(porCodigo_);
    pesquisa->addWidget(new QLabel(QStringLiteral("Pesquisar Descrição"), caixa));
    pesquisa->addWidget(porDescricao_, 1);
    lc->addLayout(pesquisa);
    auto* botoes = new QHBoxLayout;
    auto* cadastrar = new QPushButton(QStringLiteral("Cadastrar"), caixa);
    cadastrar->setObjectName(QStringLiteral("btnCadastrar"));
    auto* selecionar = new QPushButton(QStringLiteral("Selecionar"), caixa);
    selecionar->setObjectName(QStringLiteral("btnSelecionar"));
    botoes->addStretch();
    botoes->addWidget(cadastrar);
    botoes->addWidget(selecionar);
    lc->addLayout(botoes);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(caixa);
    resize(620, 420);

    // The descriptions must be loaded before recarregar, which filters and draws with them. The
    // second draw moves the selection to the proposed code, or to the first row if that code is
    // not listed.
    descricoes_ = descricoesGruposFolha(banco_, c_.unidadeGestora);
    recarregar(oferecidos_);
    mostrar(proposto_);

    connect(porCodigo_, &QLineEdit::textEdited, this, [this](const QString& t) { filtrar(t, false); });
    connect(porDescricao_, &QLineEdit::textEdited, this, [this](const QString& t) { filtrar(t, true); });
    // recarregar keeps the earlier choice selected if the new list has it too; drawing again with
    // an empty code goes back to the first row.
    connect(estornados_, &QCheckBox::toggled, this, [this](bool marcado) {
        recarregar(marcado ? gruposFolhaEstornados(banco_, c_) : oferecidos_);
        mostrar({});
    });
    connect(cadastrar, &QPushButton::clicked, this, [this] {
        abrirJanelaExecucao(QStringLiteral("TFrmCAD_AgrupamentoFolhaPagamento"), this);
        // New groups become offered; the current code stays offered only
        // when altering.
        descricoes_ = descricoesGruposFolha(banco_, c_.unidadeGestora);
        // Without the blocker, unchecking would run the toggled handler and load oferecidos_ just
        // before the fresh query replaces it.
        const QSignalBlocker b(estornados_);
        estornados_->setChecked(false);
        recarregar(
            gruposFolhaDisponiveis(banco_, e_, alteracao_, proposto_, c_, true, PedidoGruposFolha::EmpenhoFolha));
        mostrar({});
    });
    connect(selecionar, &QPushButton::clicked, this, [this] { accept(); });
}

void TFrmSelecionar::recarregar(const QStringList& codigos)
{
    lista_ = codigos;
    for (QLineEdit* e : {porCodigo_, porDescricao_})
        e->clear();
    filtrar({}, false);
}

// The choice is read before mostrados_ changes, because escolhido looks the row up in that list.
// With 10, 20 and 30 shown and 30 selected, a search leaving only 30 keeps it selected at row 0;
// one leaving 10 and 20 falls back to 10.
void TFrmSelecionar::filtrar(const QString& texto, bool porDescricao)
{
    // Each search replaces the other.
    {
        const QSignalBlocker b1(porCodigo_), b2(porDescricao_);
        (porDescricao ? porCodigo_ : porDescricao_)->clear();
    }
    const QString atual = escolhido();
    mostrados_ = filtrarGruposFolha(lista_, descricoes_, texto, porDescricao);
    mostrar(atual);
}

void TFrmSelecionar::mostrar(const QString& atual)
{
    grade_->setRowCount(int(mostrados_.size()));
    for (int i = 0; i < mostrados_.size(); ++i) {
        grade_->setItem(i, 0, new QTableWidgetItem(mostrados_[i]));
        grade_->setItem(i, 1, new QTableWidgetItem(descricoes_.value(mostrados_[i])));
    }
    // indexOf gives -1 for a code that is not shown, and max turns that into row 0. An empty list
    // selects nothing.
    if (!mostrados_.isEmpty())
        grade_->selectRow(std::max(0, int(mostrados_.indexOf(atual))));
}

// Empty when no row is current, as after a search that finds nothing.
QString TFrmSelecionar::escolhido() const
{
    const int linha = grade_->currentRow();
    return linha >= 0 && linha < mostrados_.size() ? mostrados_[linha] : QString();
}

// Left empty so that Esc, which QDialog turns into reject, does not close the window; the close
// button is removed in the constructor.
void TFrmSelecionar::reject()
{}

} // namespace tavrin
