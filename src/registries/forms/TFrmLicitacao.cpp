/*
 * Keeps the procurement registry on two tabs, a searchable list and a maintenance form, with one
 * of them visible at a time. The searches rebuild the query through listar(); incluir() and
 * alterar() prepare the form and set modo_, which gravar() passes on with the typed data. After a
 * save the participants window opens, then the list returns on the saved row. The procurement
 * handed to that window travels in the shared licitacaoSelecionada(). Rules and SQL live in the
 * functions called from here, not in the form.
 */
#include "registries/forms/TFrmLicitacao.h"

#include "core/Contexto.h"
#include "core/Interaction.h"
#include "db/Rotulos.h"
#include "kit/forms/CampoRecusado.h"
#include "kit/forms/EditTexto.h"
#include "kit/forms/EditDinheiro.h"
#include "kit/forms/EditMascara.h"
#include "kit/forms/GradeDataset.h"
#include "registries/ImportacaoLicitacoesTCE.h"
#include "registries/forms/TFrmCadParticipanteLicitacao.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tavrin {

namespace {

QPushButton* botaoLicitacao(const QString& texto, const QString& nome, QWidget* pai)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(nome);
    return b;
}

QLineEdit* edit(const QString& nome, int largura, QWidget* pai, bool soDigitos = false)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(nome);
    e->setMaxLength(largura);
    // The pattern also matches an empty text, so a digits-only box can still be cleared.
    if (soDigitos)
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), e));
    return e;
}

// The list's titles: the procurement table's own field titles, not the
// column names (the modality, the homologation date, the object's kind).
void titularLista(db::Dataset& ds)
{
    db::rotularCampos(ds, {{"NUMERO", "Número"},
                           {"TIPOLICI", "Modalidade"},
                           {"UND_GESTORA", "Unid. Gestora"},
                           {"DESCRICAO", "Descrição"},
                           {"DTHOMOLOG", "Data de Homologação"},
                           {"QTPROPOSTAS", "Quantidade de Propostas"},
                           {"OBJETOLICI", "Objeto da Licitação"},
                           {"RECIBO_TCE", "Nº Recibo TCE"}});
}

} // namespace

// The order of building matters: listar() reads the search boxes and the unit checkbox, so they
// are created before its first call, and the grid is then made over a dataset that is already
// open. The search signals are connected at the end, so building the window runs the query once.
TFrmLicitacao::TFrmLicitacao(db::Database& banco, QWidget* parent)
    : JanelaModal(parent), banco_(banco), lista_(QStringLiteral("cdsLicitacao"), &banco)
{
    setObjectName(QStringLiteral("TFrmLicitacao"));
    setWindowTitle(QStringLiteral("Cadastro de Licitação"));
    lista_.setReadOnly(true);
    auto* layout = new QVBoxLayout(this);
    abas_ = new QTabWidget(this);
    layout->addWidget(abas_);

    // List tab
    auto* pLista = new QWidget;
    auto* vl = new QVBoxLayout(pLista);
    auto* buscas = new QHBoxLayout;
    buscaNumero_ = edit(QStringLiteral("edNumero"), 9, pLista);
    buscaDescricao_ = edit(QStringLiteral("edDescricao"), 50, pLista);
    buscaCompetencia_ = edit(QStringLiteral("edCompetencia"), 6, pLista);
    buscas->addWidget(new QLabel(QStringLiteral("Número"), pLista));
    buscas->addWidget(buscaNumero_);
    buscas->addWidget(new QLabel(QStringLiteral("Descrição"), pLista));
    buscas->addWidget(buscaDescricao_);
    buscas->addWidget(new QLabel(QStringLiteral("Competência"), pLista));
    buscas->addWidget(buscaCompetencia_);
    vl->addLayout(buscas);
    daUnidade_ = new QCheckBox(QStringLiteral("Selecionar Licitações da Unidade Gestora atual"), pLista);
    daUnidade_->setObjectName(QStringLiteral("chkUnidade"));
    vl->addWidget(daUnidade_);
    listar();
    grade_ = new GradeDataset(lista_, pLista);
    grade_->setObjectName(QStringLiteral("DBGrid1"));
    vl->addWidget(grade_);
    progresso_ = new QProgressBar(pLista);
    progresso_->setVisible(false);
    vl->addWidget(progresso_);
    auto* bl = new QHBoxLayout;
    auto* incluir = botaoLicitacao(QStringLiteral("&Incluir"), QStringLiteral("btnIncluir"), pLista);
    auto* alterar = botaoLicitacao(QStringLiteral("&Alterar"), QStringLiteral("btnAlterar"), pLista);
    auto* excluir = botaoLicitacao(QStringLiteral("&Excluir"), QStringLiteral("btnExcluir"), pLista);
    auto* participantes = botaoLicitacao(QStringLiteral("&Participantes"), QStringLiteral("btnParticipantes"), pLista);
    importar_ = botaoLicitacao(QStringLiteral("Importar do &TCE"), QStringLiteral("BitBtnImportarTCE"), pLista);
    auto* sair = botaoLicitacao(QStringLiteral("&Sair"), QStringLiteral("btnSair"), pLista);
    for (QPushButton* b : {incluir, alterar, excluir, participantes, importar_, sair})
        bl->addWidget(b);
    vl->addLayout(bl);
    importar_->setVisible(importacaoTCEDisponivel());
    abas_->addTab(pLista, QStringLiteral("Licitação"));

    // Maintenance tab
    auto* pManut = new QWidget;
    auto* form = new QFormLayout(pManut);
    numero_ = edit(QStringLiteral("edNumeroLicitacao"), 9, pManut, true);
    modalidade_ = new QComboBox(pManut);
    modalidade_->setObjectName(QStringLiteral("cbModalidade"));
    modalidade_->addItems(modalidadesLicitacao());
    unidade_ = new QComboBox(pManut);
    unidade_->setObjectName(QStringLiteral("cbUnidadeGestora"));
    // The unit's code is stored as the item's data and the label is only shown. alterar() finds
    // the item by that code and dadosDigitados() reads it back.
    for (const OpcaoLista& u : unidadesGestorasComCodigo(banco_))
        unidade_->addItem(u.rotulo, u.codigo);
    // A longer object stays whole, in red, for the save to refuse naming it.
    auto* objeto = new EditTexto(EditTexto::Caixa::Livre, pManut);
    objeto->setObjectName(QStringLiteral("edDescricaoObjeto"));
    objeto->definirLimite(kCaracteresObjetoLicitado);
    descricao_ = objeto;
    homologacao_ = new EditMascara(QStringLiteral("99/99/9999"), pManut);
    homologacao_->setObjectName(QStringLiteral("edDataHomologacao"));
    propostas_ = edit(QStringLiteral("edPropostas"), 6, pManut, true);
    objeto_ = new QComboBox(pManut);
    objeto_->setObjectName(QStringLiteral("cbObjeto"));
    objeto_->addItems(objetosLicitacao());
    valor_ = new EditDinheiro(pManut);
    valor_->setObjectName(QStringLiteral("edValorLicitado"));
    recibo_ = edit(QStringLiteral("edReciboTCE"), 10, pManut, true);
    // The captions mark the fields the save requires; a refusal names one
    // and the cursor goes to it.
    campos_ = {numero_, modalidade_, unidade_, descricao_, homologacao_, propostas_, objeto_, valor_, recibo_};
    // Position ties a caption to its input: caption i belongs to campos_[i], and gravar() uses the
    // same index to get from a refused caption to the control. A refusal naming the caption at
    // index 4 puts the cursor on the homologation date. A new field must take the same place in
    // both lists.
    for (int i = 0; i < int(campos_.size()); ++i)
        form->addRow(kRotulosLicitacao[i], campos_[i]);
    form->addRow(new QLabel(QStringLiteral("* Informações Obrigatorias"), pManut));
    auto* bm = new QHBoxLayout;
    auto* gravar = botaoLicitacao(QStringLiteral("&Gravar"), QStringLiteral("btnGravar"), pManut);
    auto* sairManut = botaoLicitacao(QStringLiteral("&Sair"), QStringLiteral("btnSairManutencao"), pManut);
    bm->addWidget(gravar);
    bm->addWidget(sairManut);
    form->addRow(bm);
    abas_->addTab(pManut, QStringLiteral("Manutenção"));
    // The form stays hidden until incluir() or alterar() has filled it.
    abas_->setTabVisible(1, false);

    connect(incluir, &QPushButton::clicked, this, &TFrmLicitacao::incluir);
    connect(alterar, &QPushButton::clicked, this, &TFrmLicitacao::alterar);
    connect(excluir, &QPushButton::clicked, this, &TFrmLicitacao::excluir);
    connect(participantes, &QPushButton::clicked, this, &TFrmLicitacao::participantes);
    connect(importar_, &QPushButton::clicked, this, &TFrmLicitacao::importarTCE);
    connect(sair, &QPushButton::clicked, this, &QDialog::accept);
    connect(gravar, &QPushButton::clicked, this, &TFrmLicitacao::gravar);
    // Leaving the maintenance page is given mostrarLista() as its way back, so the window itself
    // stays open.
    paginaDeManutencao(pManut, sairManut, [this] { mostrarLista(); });
    // Each change of a search text runs the query again, including a change made by code, such as
    // the clearing in incluir().
    for (QLineEdit* e : {buscaNumero_, buscaDescricao_, buscaCompetencia_})
        connect(e, &QLineEdit::textChanged, this, &TFrmLicitacao::listar);
    connect(daUnidade_, &QCheckBox::toggled, this, &TFrmLicitacao::listar);
    // This only warns and does not hold the cursor: 12345 brings the message, nine digits pass
    // quietly. When an existing record is altered the number is disabled and the check is skipped.
    connect(numero_, &QLineEdit::editingFinished, this, [this] {
        if (numero_->isEnabled() && numero_->text().size() != 9)
            ui().warning(kMsgNumeroLicitacaoNoveDigitos, kCaptionSistema);
    });
}

// Rebuilds the list from the current searches. The parameters of the previous query are dropped
// first, because the new SQL comes with its own set and a leftover could match nothing in it.
// Reopening also loses the current row, so callers that care about it locate it again afterwards.
void TFrmLicitacao::listar()
{
    lista_.close();
    lista_.clearParams();
    FiltroLicitacoes f;
    f.numero = buscaNumero_->text();
    f.descricao = buscaDescricao_->text();
    f.competencia = buscaCompetencia_->text();
    f.soDaUnidade = daUnidade_->isChecked();
    // The current unit is always passed; soDaUnidade tells the query builder whether the user
    // asked to restrict by it.
    f.unidade = ctx().UnidadeGestora;
    const ConsultaLicitacoes c = consultaLicitacoes(f);
    lista_.setCommandText(c.sql);
    for (const auto& [nome, valor] : c.params)
        lista_.setParam(nome, valor);
    lista_.open();
    // The titles are applied again after each open.
    titularLista(lista_);
}

// The list is shown and made current before the form is hidden; hiding the current tab first would
// let QTabWidget choose the next one by itself. incluir() and alterar() follow the same order the
// other way round.
void TFrmLicitacao::mostrarLista()
{
    abas_->setTabVisible(0, true);
    abas_->setCurrentIndex(0);
    abas_->setTabVisible(1, false);
}

// Clearing a search that had text fires listar(), so the user comes back to a list no longer
// narrowed by number, description or period. That also lets the new record be found there after
// the save.
void TFrmLicitacao::incluir()
{
    modo_ = ModoCadastro::Incluir;
    for (QLineEdit* e : {buscaNumero_, buscaDescricao_, buscaCompetencia_})
        e->clear();
    for (QLineEdit* e : {numero_, descricao_, propostas_, recibo_})
        e->clear();
    homologacao_->clear();
    valor_->clear();
    // No modality is preselected, and dadosDigitados() turns that into an empty code; the object's
    // kind, in contrast, starts on its first item.
    modalidade_->setCurrentIndex(-1);
    objeto_->setCurrentIndex(0);
    // Undoes the locking that alterar() leaves behind.
    numero_->setEnabled(true);
    modalidade_->setEnabled(true);
    abas_->setTabVisible(1, true);
    abas_->setCurrentIndex(1);
    abas_->setTabVisible(0, false);
    numero_->setFocus();
}

// The record is read again from the database by number, modality and unit, and not taken from the
// list row. With an empty list, or if the record is no longer found, nothing changes and the list
// stays on screen.
void TFrmLicitacao::alterar()
{
    if (lista_.isEmpty())
        return;
    const auto d = lerLicitacao(banco_, lista_.value(QStringLiteral("NUMERO")).asString(),
                                lista_.value(QStringLiteral("TIPOLICI")).asString(),
                                lista_.value(QStringLiteral("UND_GESTORA")).asString());
    if (!d)
        return;
    modo_ = ModoCadastro::Alterar;
    numero_->setText(d->NUMERO);
    // The code itself serves as the index, so 03 selects item 3. This holds only while
    // modalidadesLicitacao() lists its codes in sequence from zero; dadosDigitados() takes the
    // code from the item's text instead.
    modalidade_->setCurrentIndex(d->TIPOLICI.toInt());
    unidade_->setCurrentIndex(unidade_->findData(d->UND_GESTORA));
    descricao_->setText(d->DESCRICAO);
    homologacao_->setText(d->DTHOMOLOG.toString(QStringLiteral("dd/MM/yyyy")));
    // A record without a count shows 0, and one without a value likewise shows zero.
    propostas_->setText(QString::number(d->QTPROPOSTAS.value_or(0)));
    // The stored kind counts from one and the combo from zero: kind 1 is item 0. dadosDigitados()
    // adds the one back.
    objeto_->setCurrentIndex(d->OBJETOLICI - 1);
    valor_->definirValor(d->VALOR.value_or(Currency()));
    recibo_->setText(d->RECIBO_TCE);
    // Number and modality cannot be retyped while altering; incluir() unlocks them again.
    numero_->setEnabled(false);
    modalidade_->setEnabled(false);
    abas_->setTabVisible(1, true);
    abas_->setCurrentIndex(1);
    abas_->setTabVisible(0, false);
    descricao_->setFocus();
}

// Collects the form without judging it; gravarLicitacao does the refusing. An incomplete date
// becomes an invalid QDate, an empty count leaves QTPROPOSTAS unset, which differs from a typed 0,
// and a combo without a selection gives an empty modality or kind 0.
DadosLicitacao TFrmLicitacao::dadosDigitados() const
{
    DadosLicitacao d;
    d.NUMERO = numero_->text();
    // The first two characters of the item's text are the modality code.
    d.TIPOLICI = modalidade_->currentIndex() >= 0 ? modalidade_->currentText().left(2) : QString();
    d.UND_GESTORA = unidade_->currentData().toString();
    d.DESCRICAO = descricao_->text();
    d.DTHOMOLOG = QDate::fromString(homologacao_->text(), QStringLiteral("dd/MM/yyyy"));
    if (!propostas_->text().isEmpty())
        d.QTPROPOSTAS = propostas_->text().toInt();
    d.OBJETOLICI = objeto_->currentIndex() + 1;
    d.VALOR = valor_->valor();
    d.RECIBO_TCE = recibo_->text();
    return d;
}

// On a refusal the form stays open as typed. If the refused caption is one of kRotulosLicitacao
// the cursor goes to its input; otherwise indexOf gives -1 and the focus is left alone.
void TFrmLicitacao::gravar()
{
    const DadosLicitacao d = dadosDigitados();
    QString recusado;
    if (!gravarLicitacao(banco_, d, modo_, &recusado)) {
        const qsizetype i = kRotulosLicitacao.indexOf(recusado);
        if (i >= 0)
            focarCampoRecusado(campos_[std::size_t(i)]);
        return;
    }
    // The participants window is modal, so the list is shown and reloaded only after it closes and
    // reflects what was done there.
    abrirParticipantes();
    mostrarLista();
    listar();
    // Uses the full key, because the same number may occur under another modality or unit.
    lista_.locate(QStringLiteral("NUMERO;TIPOLICI;UND_GESTORA"), {d.NUMERO, d.TIPOLICI, d.UND_GESTORA});
}

// The number is copied before the delete, since the row can no longer be read once the list is
// reloaded. The reload happens whatever the outcome: if the record is still there, the search by
// number brings the cursor back to a row with it.
void TFrmLicitacao::excluir()
{
    if (lista_.isEmpty())
        return;
    const QString numero = lista_.value(QStringLiteral("NUMERO")).asString();
    excluirLicitacao(banco_, numero, lista_.value(QStringLiteral("TIPOLICI")).asString(),
                     lista_.value(QStringLiteral("UND_GESTORA")).asString());
    listar();
    lista_.locate(QStringLiteral("NUMERO"), {numero});
}

void TFrmLicitacao::participantes()
{
    if (lista_.isEmpty())
        return;
    // The values are given by position: number, modality, unit, proposals and value. They must
    // keep the order of the structure's members.
    licitacaoSelecionada() = {
        lista_.value(QStringLiteral("NUMERO")).asString(), lista_.value(QStringLiteral("TIPOLICI")).asString(),
        lista_.value(QStringLiteral("UND_GESTORA")).asString(), lista_.value(QStringLiteral("QTPROPOSTAS")).asInt(),
        lista_.value(QStringLiteral("VALOR")).asCurrency()};
    abrirParticipantes();
}

// Works on licitacaoSelecionada(), not on the list row, so the selection must be set before the
// call. exibir() returns when the window closes, which is why a local object is enough.
void TFrmLicitacao::abrirParticipantes()
{
    TFrmCadParticipanteLicitacao f(banco_, licitacaoSelecionada(), this);
    f.exibir();
}

// The bar is visible only while the import runs. Its range is the QProgressBar default of 0 to
// 100, so the callback's p is taken as a percentage. The list is reloaded at the end whatever the
// import brought.
void TFrmLicitacao::importarTCE()
{
    progresso_->setValue(0);
    progresso_->setVisible(true);
    importarLicitacoesTCE(banco_, [this](int p) { progresso_->setValue(p); });
    progresso_->setVisible(false);
    listar();
}

} // namespace tavrin
