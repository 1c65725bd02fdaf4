#include "planning/forms/JanelaPlanejamento.h"

#include "kit/forms/EnterAvanca.h"
#include "kit/forms/GradeDataset.h"
#include "db/Dataset.h"
#include "planning/TdmCadastroPPA_LOA.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QTimer>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tavrin {

namespace {

const int kTipos[] = {1, 3, 4, 5};
const char* const kRotulosTipo[] = {"1 - Lançamento de Receita", "3 - Dedução da Receita do FUNDEB",
                                    "4 - Dedução da Receita de Rendimentos de Investimentos",
                                    "5 - Outras Deduções de Receita"};

} // namespace

void preencherTiposLancamento(QComboBox* c)
{
    for (int i = 0; i < 4; ++i)
        c->addItem(QString::fromUtf8(kRotulosTipo[i]), kTipos[i]);
}

QStringList rotulosTiposLancamento()
{
    QStringList r;
    for (const char* rotulo : kRotulosTipo)
        r << QString::fromUtf8(rotulo);
    return r;
}

int tipoLancamentoDaOpcao(int opcao)
{
    return opcao >= 0 && opcao < 4 ? kTipos[opcao] : 1;
}

int opcaoDoTipoLancamento(int tipo)
{
    for (int i = 0; i < 4; ++i)
        if (kTipos[i] == tipo)
            return i;
    return -1;
}

JanelaPlanejamento::JanelaPlanejamento(const QString& nome, const QString& titulo, const Lista& lista, QWidget* parent)
    : JanelaModal(parent), dm_(TdmCadastroPPA_LOA::criar())
{
    setObjectName(nome);
    setWindowTitle(titulo);
    auto* raiz = new QVBoxLayout(this);
    paginas_ = new QTabWidget(this);
    paginas_->setObjectName(QStringLiteral("PageControl1"));
    raiz->addWidget(paginas_);
    lista_ = new QWidget;
    layoutLista_ = new QVBoxLayout(lista_);
    listaDados_ = &lista(*dm_);
    grade_ = new GradeDataset(*listaDados_, lista_);
    grade_->setObjectName(QStringLiteral("DBGrid1"));
    // The list's current row is drawn as chosen, also while the grid has no
    // focus: after a save or "&Sair" the operator sees where the list stands.
    connect(grade_, &GradeDataset::registroAtual, this, [this](int linha) {
        grade_->selectionModel()->select(grade_->model()->index(linha, 0),
                                         QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    });
    layoutLista_->addWidget(grade_, 1);
    darSobraAsColunasCortadas();
    botoesLista_ = new QHBoxLayout;
    layoutLista_->addLayout(botoesLista_);
    manutencao_ = new QWidget;
    layoutManutencao_ = new QVBoxLayout(manutencao_);
    botoesManutencao_ = new QHBoxLayout;
    paginas_->addTab(lista_, QString());
    paginas_->addTab(manutencao_, QStringLiteral("Manutenção"));
    EnterAvanca::aplicar(this);
    resize(900, 600);
}

namespace {

// Runs `fazer` when the grid is shown or resized.
class AoMudarLargura : public QObject {
public:
    AoMudarLargura(QObject* pai, std::function<void()> fazer) : QObject(pai), fazer_(std::move(fazer)) {}
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Show || e->type() == QEvent::Resize)
            fazer_();
        return QObject::eventFilter(o, e);
    }

private:
    std::function<void()> fazer_;
};

} // namespace

void JanelaPlanejamento::darSobraAsColunasCortadas()
{
    // The grid fits each column to its contents up to a cap, which cuts a
    // long text (the description) even while the grid's right part stays
    // empty: the columns the cap cut take the room the grid has to spare,
    // up to what their texts need. Twice deferred, so it runs after the
    // grid's own fitting of the same change.
    const auto alargar = [this] {
        const auto* vista = static_cast<const QAbstractItemView*>(grade_);
        QHeaderView* h = grade_->horizontalHeader();
        int sobra = grade_->viewport()->width() - h->length();
        for (int v = 0; v < h->count() && sobra > 0; ++v) {
            const int c = h->logicalIndex(v);
            if (h->isSectionHidden(c))
                continue;
            const int falta = std::max(vista->sizeHintForColumn(c), h->sectionSizeHint(c)) - h->sectionSize(c);
            if (falta > 0) {
                const int dado = std::min(falta, sobra);
                h->resizeSection(c, h->sectionSize(c) + dado);
                sobra -= dado;
            }
        }
    };
    const auto depois = [this, alargar] {
        QTimer::singleShot(0, grade_, [this, alargar] { QTimer::singleShot(0, grade_, alargar); });
    };
    connect(grade_->model(), &QAbstractItemModel::modelReset, grade_, depois);
    connect(grade_->model(), &QAbstractItemModel::rowsInserted, grade_, depois);
    connect(grade_->model(), &QAbstractItemModel::dataChanged, grade_, depois);
    grade_->installEventFilter(new AoMudarLargura(grade_, depois));
}

JanelaPlanejamento::~JanelaPlanejamento()
{
    listaDados_->restoreDefaultCommandText();
    listaDados_->clearParams();
}

void JanelaPlanejamento::mostrarLista()
{
    paginas_->setTabVisible(1, false);
    paginas_->setTabEnabled(1, false);
    paginas_->setTabVisible(0, true);
    paginas_->setTabEnabled(0, true);
    paginas_->setCurrentIndex(0);
}

void JanelaPlanejamento::mostrarManutencao()
{
    paginas_->setTabVisible(0, false);
    paginas_->setTabEnabled(0, false);
    paginas_->setTabVisible(1, true);
    paginas_->setTabEnabled(1, true);
    paginas_->setCurrentIndex(1);
}

QPushButton* JanelaPlanejamento::botao(QHBoxLayout* linha, const QString& texto, const QString& nome)
{
    auto* b = new QPushButton(texto, linha->parentWidget());
    b->setObjectName(nome);
    linha->addWidget(b);
    return b;
}

void JanelaPlanejamento::adicionarNavegador(int posicao)
{
    auto* navegador = new QHBoxLayout;
    const struct {
        const char* texto;
        const char* dica;
        void (db::Dataset::*mover)();
    } passos[] = {{"|<", "Primeiro", &db::Dataset::first},
                  {"<", "Anterior", &db::Dataset::prior},
                  {">", "Proximo", &db::Dataset::next},
                  {">|", "Ultimo", &db::Dataset::last}};
    for (const auto& p : passos) {
        auto* b = new QToolButton(lista_);
        b->setText(QString::fromLatin1(p.texto));
        b->setToolTip(QString::fromLatin1(p.dica));
        b->setObjectName(QStringLiteral("nav") + QString::fromLatin1(p.dica));
        connect(b, &QToolButton::clicked, this, [this, m = p.mover] {
            if (listaDados_->active())
                (listaDados_->*m)();
        });
        navegador->addWidget(b);
    }
    navegador->addStretch();
    layoutLista_->insertLayout(posicao, navegador);
}

} // namespace tavrin
