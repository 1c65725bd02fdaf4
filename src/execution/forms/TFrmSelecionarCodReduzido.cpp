#include "execution/forms/TFrmSelecionarCodReduzido.h"

#include "core/Contexto.h"
#include "execution/DotacoesUnidade.h"
#include "kit/forms/EditCodigo.h"
#include "kit/forms/GradeDataset.h"
#include "planning/TdmCadastroPPA_LOA.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavrin {

TFrmSelecionarCodReduzido::TFrmSelecionarCodReduzido(QWidget* parent)
    : JanelaModal(parent), dm_(TdmCadastroPPA_LOA::criar())
{
    setObjectName(QStringLiteral("TFrmSelecionarCodReduzido"));
    setWindowTitle(QStringLiteral("Pesquisar Dotação Orçamentária"));
    db::Dataset& lista = dm_->cdsExibirLoaDespesas;
    ctx().CodigosSelecionados.clear();
    listarDotacoes(lista, ctx().CompetenciaAtual.mid(2, 4), ctx().UnidadeGestora);
    // The grid shows the reduced code the entry forms ask for, the
    // classification and the balance.
    for (const char* c : {"CONTROLE", "VL_PROPOSTA", "VL_LEIATUAL", "ANOLOA", "OV", "FS"})
        if (lista.fieldIndex(QString::fromLatin1(c)) >= 0)
            lista.field(QString::fromLatin1(c)).setVisible(false);
    const struct {
        const char* campo;
        const char* rotulo;
    } rotulos[] = {{"SEQUENCIA", "Cód. Reduzido"}, {"ORGAO", "Orgão"},       {"FUNCAO", "Função"},
                   {"SUBFUNCAO", "SubFunção"},     {"PROGRAMA", "Programa"}, {"ACAO", "Ação"},
                   {"NDESP", "Nat.Desp."},         {"FONTE", "Fonte "}};
    for (const auto& r : rotulos)
        lista.field(QString::fromLatin1(r.campo)).setLabel(QString::fromUtf8(r.rotulo));
    // The nature is stored as ten digits and read as 3.3.90.30.00.00.
    lista.field(QStringLiteral("NDESP")).setMask(QStringLiteral("0.0.00.00.00.00"));

    auto* filtros = new QGroupBox(QStringLiteral(" Filtrar por "), this);
    auto* lf = new QHBoxLayout(filtros);
    auto edit = [&](const char* nome, const char* rotulo, int tamanho) {
        auto* e = new EditCodigo(tamanho, filtros);
        e->setObjectName(QString::fromLatin1(nome));
        lf->addWidget(new QLabel(QString::fromUtf8(rotulo), filtros));
        lf->addWidget(e);
        connect(e, &QLineEdit::textChanged, this, &TFrmSelecionarCodReduzido::filtrar);
        return e;
    };
    orgao_ = edit("EditOrgao", "Órgão:", 5);
    programa_ = edit("EditPrograma", "Programa:", 4);
    acao_ = edit("EditAcao", "Ação:", 4);
    ndesp_ = edit("EditNDesp", "Nat. da Despesa:", 10);
    fonte_ = edit("EditFonte", "Fonte:", 3);
    auto* todos = new QPushButton(QStringLiteral("Exibir &Todos"), filtros);
    todos->setObjectName(QStringLiteral("btnTodos"));
    lf->addWidget(todos);

    grade_ = new GradeDataset(lista, this);
    grade_->setObjectName(QStringLiteral("DBGrid1"));
    grade_->horizontalHeader()->setStretchLastSection(true);
    codigoPrimeiro();
    auto* selecionar = new QPushButton(QStringLiteral("&Selecionar"), this);
    selecionar->setObjectName(QStringLiteral("btnSelecionar"));
    auto* cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    cancelar->setObjectName(QStringLiteral("btnCancelar"));
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(selecionar);
    botoes->addWidget(cancelar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(filtros);
    layout->addWidget(grade_);
    layout->addLayout(botoes);
    resize(860, 480);

    connect(todos, &QPushButton::clicked, this, [this] {
        for (QLineEdit* e : {orgao_, programa_, acao_, ndesp_, fonte_}) {
            const QSignalBlocker b(e);
            e->clear();
        }
        filtrar();
    });
    connect(selecionar, &QPushButton::clicked, this, [this] {
        const QString resposta = respostaDotacao(dm_->cdsExibirLoaDespesas);
        if (resposta.isEmpty())
            return; // an empty list: the dialog stays open
        ctx().CodigosSelecionados = resposta;
        accept();
    });
    connect(cancelar, &QPushButton::clicked, this, [this] { reject(); });
}

TFrmSelecionarCodReduzido::~TFrmSelecionarCodReduzido()
{
    delete grade_; // it listens to the list, which may go with the module
}

void TFrmSelecionarCodReduzido::filtrar()
{
    listarDotacoes(dm_->cdsExibirLoaDespesas, ctx().CompetenciaAtual.mid(2, 4), ctx().UnidadeGestora,
                   {orgao_->text(), programa_->text(), acao_->text(), ndesp_->text(), fonte_->text()});
    codigoPrimeiro();
}

void TFrmSelecionarCodReduzido::codigoPrimeiro()
{
    // Each reload lays the columns out again in the table's order.
    QHeaderView* cabecalho = grade_->horizontalHeader();
    const int campo = dm_->cdsExibirLoaDespesas.fieldIndex(QStringLiteral("SEQUENCIA"));
    for (int c = 0; c < grade_->modelo()->columnCount(); ++c)
        if (grade_->modelo()->fieldOfColumn(c) == campo)
            cabecalho->moveSection(cabecalho->visualIndex(c), 0);
}

void TFrmSelecionarCodReduzido::done(int r)
{
    if (r != QDialog::Accepted)
        ctx().CodigosSelecionados.clear();
    dm_->cdsExibirLoaDespesas.restoreDefaultCommandText();
    dm_->cdsExibirLoaDespesas.clearParams();
    JanelaModal::done(r);
}

QString selecionarCodigoReduzido(QWidget* parent)
{
    TFrmSelecionarCodReduzido f(parent);
    f.exibir();
    return ctx().CodigosSelecionados;
}

} // namespace tavrin
