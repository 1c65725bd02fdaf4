/*
 * Shows and edits monthly budget authorisations for one unidade gestora and year, over
 * autorizacao_, which supplies the dataset and the totals. The grid and the edit panel work on
 * that same dataset: the filters go through autorizacao_, editar starts a new or existing row, the
 * combos write to it, and the save button stores it. mostrarTotais refreshes the figures after a
 * filter, a save or a deletion.
 */
#include "shell/forms/TFrmCad_AutorEmpenho.h"

#include "core/Meses.h"
#include "kit/forms/EditDinheiro.h"
#include "kit/forms/GradeDataset.h"
#include "kit/forms/Vinculador.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tavrin {

namespace {

// Captions for the group totals. The order must follow porGrupo in TotaisAutorizacao, since the
// two are matched by index, and the count of 6 is repeated in the loops that build and fill
// grupos_.
const char* const kGrupos[6] = {"31", "32", "33", "44", "45", "46"};

} // namespace

TFrmCad_AutorEmpenho::TFrmCad_AutorEmpenho(db::Database& banco, const QString& unidadeGestora, int ano, QWidget* parent)
    : JanelaModal(parent), autorizacao_(banco, unidadeGestora, ano)
{
    setObjectName(QStringLiteral("TFrmCad_AutorEmpenho"));
    setWindowTitle(QStringLiteral("Autorização Empenho"));
    // The órgão list, the grid and the totals below all come from autorizacao_, so it is opened
    // before they are built.
    autorizacao_.abrir();

    auto* pagina = new QWidget;
    auto* rotulos = new QGridLayout;
    // Puts a caption and an empty value label on grid row r and returns the value label, so that
    // mostrarTotais can fill it later.
    auto linha = [&](int r, const QString& legenda) {
        auto* valor = new QLabel(pagina);
        valor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        rotulos->addWidget(new QLabel(legenda, pagina), r, 0);
        rotulos->addWidget(valor, r, 1);
        return valor;
    };
    rotulos->addWidget(new QLabel(QStringLiteral("Exercício ") + QString::number(ano), pagina), 0, 0);
    previsao_ = linha(1, QStringLiteral("Previsão da Receita Orçamentária (recursos ordinários) R$"));
    total_ = linha(2, QStringLiteral("Contre da Despesa Prevista  (recursos ordinários) R$"));
    saldo_ = linha(3, QStringLiteral("Saldo (Previsão da Receita - Despesa Prevista) R$"));
    for (int i = 0; i < 6; ++i)
        grupos_ << linha(4 + i, QStringLiteral("Total \"%1\" R$").arg(QString::fromLatin1(kGrupos[i])));

    filtroOrgao_ = new QComboBox(pagina);
    // This entry carries an empty string as its data and the others carry the órgão code, so
    // filtrar can pass currentData on without a special case.
    filtroOrgao_->addItem(QStringLiteral("Todos"), QString());
    orgao_ = new QComboBox(pagina);
    for (const auto& o : autorizacao_.orgaos()) {
        filtroOrgao_->addItem(o.second, o.first);
        orgao_->addItem(o.second, o.first);
    }
    filtroGrupo_ = new QComboBox(pagina);
    filtroGrupo_->addItem(QStringLiteral("Todas"));
    filtroGrupo_->addItems(kGruposDespesa);
    grupo_ = new QComboBox(pagina);
    grupo_->addItems(kGruposDespesa);
    auto* filtros = new QFormLayout;
    filtros->addRow(QStringLiteral("Órgão:"), filtroOrgao_);
    filtros->addRow(QStringLiteral("Nat. Despesa:"), filtroGrupo_);

    auto* grade = new GradeDataset(autorizacao_.autorizacoes(), pagina);
    auto* incluir = new QPushButton(QStringLiteral("&Incluir"), pagina);
    auto* alterar = new QPushButton(QStringLiteral("&Alterar"), pagina);
    auto* excluir = new QPushButton(QStringLiteral("&Excluir"), pagina);
    auto* sair = new QPushButton(QStringLiteral("&Sair"), pagina);
    auto* botoes = new QHBoxLayout;
    for (QPushButton* b : {incluir, alterar, excluir, sair})
        botoes->addWidget(b);

    edicao_ = new QWidget(pagina);
    auto* formEdicao = new QGridLayout(edicao_);
    // The row's own órgão and group, told apart from the filters above.
    formEdicao->addWidget(new QLabel(QStringLiteral("Unidade Orçamentária*"), edicao_), 0, 0);
    // Adding the combos to this layout moves them from pagina to edicao_, so disabling the panel
    // disables them too.
    formEdicao->addWidget(orgao_, 0, 1);
    formEdicao->addWidget(new QLabel(QStringLiteral("Grupo de Despesa*"), edicao_), 0, 2);
    formEdicao->addWidget(grupo_, 0, 3);
    auto* vinculo = new Vinculador(autorizacao_.autorizacoes(), this);
    for (int m = 0; m < 12; ++m) {
        auto* e = new EditDinheiro(edicao_);
        // The number is padded to two digits, giving VALOR01 to VALOR12. The name must be set
        // before ligar is called, since it is passed on from there.
        e->setObjectName(QStringLiteral("VALOR%1").arg(m + 1, 2, 10, QChar(u'0')));
        meses_ << e;
        // Two months share a row: m = 0 goes to row 1, columns 0 and 1; m = 1 to row 1, columns 2
        // and 3; m = 11 to row 6, columns 2 and 3.
        formEdicao->addWidget(new QLabel(nomeDoMes(m + 1) + QStringLiteral(" R$"), edicao_), 1 + m / 2, (m % 2) * 2);
        formEdicao->addWidget(e, 1 + m / 2, (m % 2) * 2 + 1);
        vinculo->ligar(e, e->objectName());
    }
    auto* gravar = new QPushButton(QStringLiteral("&Gravar"), edicao_);
    auto* cancelar = new QPushButton(QStringLiteral("&Cancelar"), edicao_);
    formEdicao->addWidget(gravar, 8, 2);
    formEdicao->addWidget(cancelar, 8, 3);
    // The panel stays closed until editar finds a row being edited, so the month fields cannot be
    // typed into while browsing.
    edicao_->setEnabled(false);

    auto* layout = new QVBoxLayout(pagina);
    layout->addLayout(rotulos);
    layout->addLayout(filtros);
    layout->addWidget(grade);
    layout->addLayout(botoes);
    layout->addWidget(edicao_);
    auto* abas = new QTabWidget(this);
    abas->addTab(pagina, QStringLiteral("Autorização orçamentária para empenho com recursos ordinários"));
    (new QVBoxLayout(this))->addWidget(abas);
    resize(900, 720);

    // The first group entry, at index 0, means no filter and is passed as an empty string; any
    // other is passed as its full text.
    auto filtrar = [this] {
        autorizacao_.filtrar(filtroOrgao_->currentData().toString(),
                             filtroGrupo_->currentIndex() > 0 ? filtroGrupo_->currentText() : QString());
        mostrarTotais();
    };
    connect(filtroOrgao_, &QComboBox::activated, this, filtrar);
    connect(filtroGrupo_, &QComboBox::activated, this, filtrar);
    // activated fires only when the user picks an entry, not on setCurrentIndex. editar can
    // therefore set the combos without writing to the row.
    connect(orgao_, &QComboBox::activated, this, [this] {
        autorizacao_.autorizacoes().setValue(QStringLiteral("ORGAO"), orgao_->currentData().toString());
    });
    // Only the first two characters are stored in NDESP, so each entry of kGruposDespesa has to
    // begin with its code.
    connect(grupo_, &QComboBox::activated, this,
            [this] { autorizacao_.autorizacoes().setValue(QStringLiteral("NDESP"), grupo_->currentText().left(2)); });
    connect(incluir, &QPushButton::clicked, this, [this] { editar(true); });
    connect(alterar, &QPushButton::clicked, this, [this] { editar(false); });
    connect(excluir, &QPushButton::clicked, this, [this] {
        if (autorizacao_.excluir())
            mostrarTotais();
    });
    connect(sair, &QPushButton::clicked, this, &QDialog::reject);
    connect(gravar, &QPushButton::clicked, this, [this] {
        // All the month edits go through formatar and valorConferido before the row is stored. If
        // gravar then returns false, the panel stays open and the totals are left alone.
        for (EditDinheiro* e : meses_) {
            e->formatar();
            e->valorConferido();
        }
        if (!autorizacao_.gravar())
            return;
        edicao_->setEnabled(false);
        mostrarTotais();
    });
    connect(cancelar, &QPushButton::clicked, this, [this] {
        autorizacao_.cancelar();
        edicao_->setEnabled(false);
    });
    mostrarTotais();
}

void TFrmCad_AutorEmpenho::editar(bool novo)
{
    if (novo)
        autorizacao_.incluir();
    else
        autorizacao_.alterar();
    const db::Dataset& ds = autorizacao_.autorizacoes();
    // Browse at this point means no edit was started, so the panel is not opened.
    if (ds.state() == db::Dataset::State::Browse)
        return;
    // A new row starts with no órgão chosen, so ORGAO is not written from here until the user
    // picks one. For an existing row, a code that findData does not find also gives -1 and a blank
    // combo.
    orgao_->setCurrentIndex(novo ? -1 : orgao_->findData(ds.value(QStringLiteral("ORGAO")).asString().trimmed()));
    grupo_->setCurrentIndex(novo ? -1
                                 : int(kGruposDespesa.indexOf(QRegularExpression(
                                       QStringLiteral("^") + ds.value(QStringLiteral("NDESP")).asString().trimmed()))));
    // Órgão and group are chosen when the row is new; an existing row keeps them.
    orgao_->setEnabled(novo);
    grupo_->setEnabled(novo);
    // Enabling the panel does not reopen a child that was disabled by its own call, so the two
    // combos stay locked for an existing row.
    edicao_->setEnabled(true);
}

void TFrmCad_AutorEmpenho::mostrarTotais()
{
    const TotaisAutorizacao t = autorizacao_.totais();
    previsao_->setText(autorizacao_.previsao().format());
    total_->setText(t.total.format());
    // The balance is left blank when comSaldo is false, so that no misleading figure is shown.
    saldo_->setText(t.comSaldo ? t.saldo.format() : QString());
    for (int i = 0; i < 6; ++i)
        grupos_[i]->setText(t.porGrupo[i].format());
    // One colour covers the total, the balance and the group figures: red when the forecast is
    // exceeded, blue otherwise. The forecast label keeps its normal colour.
    const QString cor = t.excedePrevisao ? QStringLiteral("color: red;") : QStringLiteral("color: blue;");
    for (QLabel* l : QList<QLabel*>{total_, saldo_} + grupos_)
        l->setStyleSheet(cor);
}

} // namespace tavrin
