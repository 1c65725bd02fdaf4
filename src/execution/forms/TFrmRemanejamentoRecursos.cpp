/*
 * Builds a two-tab modal window that lists the remanejamentos of the active competência and
 * records or deletes them. One flag, elemento_, chosen at construction, switches the same class
 * between the transfer between elements and the element-less form, and some widgets exist in just
 * one of them. On the maintenance tab the current row of cdsTBLOADespesas is the appropriation
 * being annulled; moving it relists cdsTBLOADespesasAux, whose current row is the one being
 * supplemented. gravar reads both rows through chaveAtual together with the typed fields and hands
 * a Remanejamento to gravarRemanejamento. voltarLista resets the selection and reloads the list;
 * the constructor, the cancel button and a successful save all end there.
 */
#include "execution/forms/TFrmRemanejamentoRecursos.h"

#include "core/Mensagens.h"
#include "core/Contexto.h"
#include "core/Interaction.h"
#include "execution/Remanejamento.h"
#include "planning/SaldoDotacao.h"
#include "execution/TQr_Emi_Rel_Remanejamento.h"
#include "execution/TdmRemanejamento.h"
#include "execution/TelaRemanejamento.h"
#include "kit/Calculadora.h"
#include "kit/Mascaras.h"
#include "kit/forms/ComboLookup.h"
#include "kit/forms/EditCodigo.h"
#include "kit/forms/EditDinheiro.h"
#include "kit/forms/EditMascara.h"
#include "kit/forms/EnterAvanca.h"
#include "kit/forms/GradeDataset.h"
#include "report/PageFrame.h"
#include "report/forms/ReportOutput.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tavrin {

namespace {

// The button belongs to pai, while l only places it; the pointer is returned so the caller can
// connect the click.
QPushButton* botaoRemanejamento(const QString& texto, const char* nome, QWidget* pai, QBoxLayout* l)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromLatin1(nome));
    l->addWidget(b);
    return b;
}

} // namespace

// banco_ comes from dm_, and fontes_ and naturezas_ receive the address of banco_. Members are
// initialised in the order the class declares them, so dm_, banco_ and the two datasets must stay
// declared in that sequence.
TFrmRemanejamentoRecursos::TFrmRemanejamentoRecursos(bool entreElementos, QWidget* parent)
    : JanelaModal(parent),
      elemento_(entreElementos),
      ctx_(ContextoDecreto::atual()),
      dm_(TdmRemanejamento::criar()),
      banco_(dm_->database()),
      fontes_(QStringLiteral("cdsTBFonte"), &banco_, kSqlFontesRemanejamento),
      naturezas_(QStringLiteral("cdsTBNDesp"), &banco_, kSqlNaturezasRemanejamento)
{
    setObjectName(elemento_ ? QStringLiteral("TFrmRemanejamentoRecursosNDESP")
                            : QStringLiteral("TFrmRemanejamentoRecursos"));
    setWindowTitle(elemento_ ? kCaptionRemanejamentoElemento : kCaptionRemanejamento);
    paginas_ = new QTabWidget(this);

    lista_ = new QWidget;
    auto* ll = new QVBoxLayout(lista_);
    ll->addWidget(new QLabel(
        QStringLiteral(" Competência Ativa ") + ctx_.competencia.left(2) + QLatin1Char('/') + ctx_.ano(), lista_));
    auto* consulta = new QGroupBox(QStringLiteral(" Consulta "), lista_);
    consulta->setObjectName(QStringLiteral("gbConsulta"));
    auto* lc = new QHBoxLayout(consulta);
    consultaAcao_ = new EditCodigo(4, consulta);
    consultaAcao_->setObjectName(QStringLiteral("EditConsultaAcao"));
    lc->addWidget(new QLabel(QStringLiteral("Ação"), consulta));
    lc->addWidget(consultaAcao_);
    auto* buscar = botaoRemanejamento(QStringLiteral("Pesquisar"), "btnConsulta", consulta, lc);
    lc->addStretch();
    ll->addWidget(consulta);
    auto* grade = new GradeDataset(dm_->cdsTBRemAux, lista_);
    grade->setObjectName(QStringLiteral("DBGrid1"));
    ll->addWidget(grade, 1);
    total_ = new QLabel(lista_);
    total_->setObjectName(QStringLiteral("lbTotal"));
    ll->addWidget(total_);
    auto* lb = new QHBoxLayout;
    incluir_ = botaoRemanejamento(QStringLiteral("&Incluir"), "btnIncluir", lista_, lb);
    auto* btnExcluir = botaoRemanejamento(QStringLiteral("&Excluir"), "btnExcluir", lista_, lb);
    auto* sair = botaoRemanejamento(QStringLiteral("&Sair"), "btnSair", lista_, lb);
    ll->addLayout(lb);
    // Hides this window while the report is on display, which is why the preview is parented to
    // parentWidget() and not to this. The report is a local of the calling slot passed by
    // reference, so it must not be used once the slot has returned.
    auto preview = [this](report::Report& r) {
        hide();
        report::showPreview(report::preparerOf(r), {}, parentWidget());
        show();
        activateWindow();
    };
    const QString subtitulo = report::linhaCompetencia(ctx_.competencia);
    if (elemento_) {
        auto* oficio = botaoRemanejamento(QStringLiteral("Imprimir Ofício"), "btnImprimirOficio", lista_, lb);
        // preview is captured by copy because it is a local of the constructor and the click comes
        // after the constructor has ended. The letter printed is the one in the OFICIO field of
        // the list's current row; with an empty list the click does nothing.
        connect(oficio, &QPushButton::clicked, this, [this, preview] {
            if (dm_->cdsTBRemAux.isEmpty())
                return;
            const auto [unidade, gestor] = unidadeEGestor(banco_, ctx_.unidade);
            TQrEmi_Oficio rel(unidade, gestor);
            rel.setRows(consultaOficio(banco_, dm_->cdsTBRemAux.value(QStringLiteral("OFICIO")).asString().trimmed()));
            preview(rel);
        });
    }
    auto* imprimir = botaoRemanejamento(elemento_ ? QStringLiteral("Imprimir Transferência")
                                                  : QStringLiteral("Imprimir Remanejamentos"),
                                        "btnImprimir", lista_, lb);
    connect(imprimir, &QPushButton::clicked, this, [this, preview, subtitulo] {
        const QString titulo = elemento_ ? kTituloRelTransferencia : kTituloRelRemanejamento;
        const auto linhas = consultaRelRemanejamento(banco_, ctx_.competencia, elemento_);
        // A competência without rows still yields a page: the no-movement report under the same
        // title and subtitle.
        if (linhas->rowCount() == 0) {
            report::TQr_Emi_SemMovimentacao vazio(titulo, subtitulo);
            preview(vazio);
            return;
        }
        TQr_Emi_Rel_Remanejamento rel(titulo, subtitulo);
        rel.setRows(linhas);
        preview(rel);
    });
    // Disabled for that state only in the element-less form.
    if (!elemento_ && estadoParaiba(ctx().TituloEstado))
        incluir_->setEnabled(false);

    manutencao_ = new QWidget;
    auto* lm = new QVBoxLayout(manutencao_);
    auto* anul = new QGroupBox(elemento_ ? QStringLiteral("Ficha Orçamentaria para ANULAÇÃO por Transferência")
                                         : QStringLiteral("Ficha Orçamentaria para ANULAÇÃO por Remanejamento"),
                               manutencao_);
    auto* la = new QVBoxLayout(anul);
    auto* lac = new QHBoxLayout;
    acao_ = new EditCodigo(4, anul);
    acao_->setObjectName(QStringLiteral("EditAcao"));
    lac->addWidget(new QLabel(QStringLiteral("Ação"), anul));
    lac->addWidget(acao_);
    auto* btnAcao = botaoRemanejamento(QStringLiteral("..."), "btnAcao", anul, lac);
    saldo_ = new QLabel(QStringLiteral("0,00"), anul);
    saldo_->setObjectName(QStringLiteral("lbSaldo"));
    lac->addWidget(new QLabel(QStringLiteral("Saldo da Ficha  -  R$"), anul));
    lac->addWidget(saldo_);
    la->addLayout(lac);
    auto* gradeAnul = new GradeDataset(dm_->cdsTBLOADespesas, anul);
    gradeAnul->setObjectName(QStringLiteral("DBGridAnulacao"));
    la->addWidget(gradeAnul);
    lm->addWidget(anul, 1);
    auto* sup = new QGroupBox(elemento_ ? QStringLiteral("Ficha Orçamentaria para SUPLEMETAR por Transferência")
                                        : QStringLiteral("Ficha Orçamentaria para Remanejamento SUPLEMETAR"),
                              manutencao_);
    auto* ls = new QVBoxLayout(sup);
    auto* gradeSup = new GradeDataset(dm_->cdsTBLOADespesasAux, sup);
    gradeSup->setObjectName(QStringLiteral("DBGridSuplementacao"));
    ls->addWidget(gradeSup);
    lm->addWidget(sup, 1);
    auto* f = new QFormLayout;
    destino_ = new QLabel(kDestinoVazio, manutencao_);
    destino_->setObjectName(QStringLiteral("lbDestino"));
    f->addRow(QStringLiteral("Funcional Programática para SUPLEMENTAÇÃO"), destino_);
    // Created in both forms, so the editingFinished connection further down needs no null test;
    // the element-less form just hides it and leaves it out of the layout.
    oficio_ = new EditCodigo(4, manutencao_);
    oficio_->setObjectName(QStringLiteral("EditOficio"));
    if (elemento_)
        f->addRow(QStringLiteral("Nº Ofício"), oficio_);
    else
        oficio_->hide();
    valor_ = new EditDinheiro(manutencao_);
    valor_->setObjectName(QStringLiteral("EditValor"));
    data_ = new EditMascara(kMascaraData, manutencao_);
    data_->setObjectName(QStringLiteral("EditData"));
    // The transfer between elements is typed letter first: its number, its
    // date (taken from the letter when the number is already in use), then
    // the amount; Enter follows the same order.
    if (elemento_) {
        f->addRow(QStringLiteral("Data"), data_);
        f->addRow(QStringLiteral("Valor R$"), valor_);
        setTabOrder(oficio_, data_);
        setTabOrder(data_, valor_);
    } else {
        f->addRow(QStringLiteral("Valor R$"), valor_);
        f->addRow(QStringLiteral("Data"), data_);
    }
    lm->addLayout(f);
    auto* nova = new QGroupBox(elemento_ ? QStringLiteral("Adicionar nova Funcional Programática ")
                                         : QStringLiteral("Adicionar nova Funcional Programática com outra FONTE"),
                               manutencao_);
    auto* ln = new QHBoxLayout(nova);
    // ndesp_ also exists in both forms, because habilitarNova touches it unconditionally; the
    // element-less form hides it and takes the nature from one of the two rows instead.
    ndesp_ = new EditCodigo(10, nova);
    ndesp_->setObjectName(QStringLiteral("EditNDesp"));
    fonte_ = new EditCodigo(3, nova);
    fonte_->setObjectName(QStringLiteral("EditFonte"));
    if (elemento_) {
        // adicionar_ and listaNDesp_ are created only here, and the two radio buttons only in the
        // other branch. Methods shared by both forms test these pointers, so each must be null in
        // the form that lacks it.
        adicionar_ = new QCheckBox(QStringLiteral("Adicionar"), nova);
        adicionar_->setObjectName(QStringLiteral("cbAdicionar"));
        ln->addWidget(adicionar_);
        ln->addWidget(new QLabel(QStringLiteral("Natureza da Despesa"), nova));
        ln->addWidget(ndesp_);
        naturezas_.setReadOnly(true);
        listaNDesp_ = new ComboLookup(nova);
        listaNDesp_->setObjectName(QStringLiteral("LookupNDesp"));
        // The list is bound while naturezas_ is still closed; marcarAdicionar opens it later, once
        // the modality and element of the annulled row are known.
        listaNDesp_->configurar(naturezas_, QStringLiteral("CODIGO"), QStringLiteral("DESCR"), true);
        listaNDesp_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        listaNDesp_->setMinimumContentsLength(30);
        ln->addWidget(listaNDesp_, 1);
        // Edit and list follow each other. Typing moves the list to that key, and choosing in the
        // list writes the code back. The loop ends by itself because QLineEdit emits textChanged
        // only when the text really changes.
        connect(ndesp_, &QLineEdit::textChanged, listaNDesp_,
                [this](const QString& t) { listaNDesp_->definirChave(t.trimmed()); });
        connect(listaNDesp_, &ComboLookup::chaveAlterada, ndesp_, [this] {
            // A null key is not copied back, so a half-typed code is not wiped while the list has
            // nothing selected.
            if (!listaNDesp_->chave().isNull())
                ndesp_->setText(listaNDesp_->chave().asString().trimmed());
        });
    } else {
        conformeAnulacao_ = new QRadioButton(QStringLiteral("Conforme DOTAÇÃO de ANULAÇÃO"), nova);
        conformeSuplementacao_ = new QRadioButton(QStringLiteral("Conforme DOTAÇÂO de SUPLEMENTAÇÃO"), nova);
        conformeAnulacao_->setObjectName(QStringLiteral("rbConformeAnulacao"));
        conformeSuplementacao_->setObjectName(QStringLiteral("rbConformeSuplementacao"));
        // Qt refuses to uncheck the checked button of an auto-exclusive group. With the default
        // left on, neither a click nor the setChecked(false) in voltarLista could bring the pair
        // back to none marked.
        conformeAnulacao_->setAutoExclusive(false);
        conformeSuplementacao_->setAutoExclusive(false);
        ln->addWidget(conformeAnulacao_);
        ln->addWidget(conformeSuplementacao_);
        ndesp_->hide();
    }
    ln->addWidget(new QLabel(QStringLiteral("Fonte"), nova));
    ln->addWidget(fonte_);
    fontes_.setReadOnly(true);
    // The version parameter has to be set before open(). The sources are loaded once and stay open
    // until the destructor, unlike the natures, which are reopened for each annulled row.
    fontes_.setParam(QStringLiteral("versao"), ctx_.versaoFonte.toInt());
    fontes_.open();
    listaFonte_ = new ComboLookup(nova);
    listaFonte_->setObjectName(QStringLiteral("LookupFonte"));
    listaFonte_->configurar(fontes_, QStringLiteral("CODIGO"), QStringLiteral("DESCR"), true);
    // The sources' long names do not widen the window: the box stays
    // narrow, the list opens wide.
    listaFonte_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    listaFonte_->setMinimumContentsLength(30);
    ln->addWidget(listaFonte_, 1);
    connect(fonte_, &QLineEdit::textChanged, listaFonte_,
            [this](const QString& t) { listaFonte_->definirChave(t.trimmed()); });
    connect(listaFonte_, &ComboLookup::chaveAlterada, fonte_, [this] {
        if (!listaFonte_->chave().isNull())
            fonte_->setText(listaFonte_->chave().asString().trimmed());
    });
    lm->addWidget(nova);
    auto* lg = new QHBoxLayout;
    auto* btnCalculadora = botaoRemanejamento(QStringLiteral("F2 - Calculadora"), "btnCalculadora", manutencao_, lg);
    connect(btnCalculadora, &QPushButton::clicked, this, &TFrmRemanejamentoRecursos::calculadora);
    auto* btnGravar = botaoRemanejamento(QStringLiteral("&Gravar"), "btnGravar", manutencao_, lg);
    auto* btnCancelar = botaoRemanejamento(QStringLiteral("&Cancelar"), "btnCancelar", manutencao_, lg);
    lm->addLayout(lg);

    // The pages were created without a parent; addTab hands them to the tab widget. The order
    // fixes the indexes used by setTabVisible: 0 is the list, 1 the maintenance page.
    paginas_->addTab(lista_, QStringLiteral("Transferência"));
    paginas_->addTab(manutencao_, QStringLiteral("Manutenção"));
    paginaDeManutencao(manutencao_);
    auto* l = new QVBoxLayout(this);
    l->addWidget(paginas_);
    EnterAvanca::aplicar(this);

    // Opens the nature and source fields only while a new line is being asked for. The conditional
    // reads just the widgets of the current form, since the others do not exist.
    auto habilitarNova = [this] {
        const bool marcado =
            elemento_ ? adicionar_->isChecked() : conformeAnulacao_->isChecked() || conformeSuplementacao_->isChecked();
        ndesp_->setEnabled(marcado);
        fonte_->setEnabled(marcado);
        listaFonte_->setEnabled(marcado);
        if (listaNDesp_)
            listaNDesp_->setEnabled(marcado);
    };
    if (elemento_) {
        // Slots run in the order they were connected, so the fields are enabled or disabled before
        // marcarAdicionar clears and fills them.
        connect(adicionar_, &QCheckBox::toggled, this, habilitarNova);
        connect(adicionar_, &QCheckBox::toggled, this, &TFrmRemanejamentoRecursos::marcarAdicionar);
    } else {
        // One or none of the two may be marked.
        connect(conformeAnulacao_, &QRadioButton::toggled, this, [this, habilitarNova](bool on) {
            if (on)
                conformeSuplementacao_->setChecked(false);
            habilitarNova();
        });
        connect(conformeSuplementacao_, &QRadioButton::toggled, this, [this, habilitarNova](bool on) {
            if (on)
                conformeAnulacao_->setChecked(false);
            habilitarNova();
        });
    }
    // No toggled signal has been emitted yet, so the initial disabled state must be set by hand.
    habilitarNova();

    connect(buscar, &QPushButton::clicked, this, [this] {
        // The search runs only on a complete four-character action; with a shorter one the click
        // leaves the list as it is.
        if (consultaAcao_->text().size() == 4)
            atualizarLista(consultaAcao_->text());
    });
    connect(incluir_, &QPushButton::clicked, this, [this] {
        acao_->clear();
        valor_->definirValor(Currency());
        // The date starts on the first day of the competência, given as bare digits: for 032024
        // the value is 01032024.
        data_->definirValor(QStringLiteral("01") + ctx_.competencia);
        // In the transfer form the date stays locked until the letter's number is left, because
        // that number may dictate it.
        data_->setEnabled(!elemento_);
        saldo_->setText(QStringLiteral("0,00"));
        // The maintenance tab appears before the list is hidden, so the tab widget has a visible
        // page to switch to; voltarLista keeps the same order in reverse.
        paginas_->setTabVisible(1, true);
        paginas_->setTabVisible(0, false);
        acao_->setFocus();
    });
    connect(btnExcluir, &QPushButton::clicked, this, &TFrmRemanejamentoRecursos::excluir);
    connect(sair, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnAcao, &QPushButton::clicked, this, &TFrmRemanejamentoRecursos::listarAnulacao);
    // Each move to another annulled row rebuilds the balance and the rows that can be
    // supplemented.
    connect(gradeAnul, &GradeDataset::registroAtual, this, &TFrmRemanejamentoRecursos::listarSuplementacao);
    connect(gradeSup, &GradeDataset::registroAtual, this,
            [this] { destino_->setText(textoDestino(chaveAtual(dm_->cdsTBLOADespesasAux))); });
    // Leaving the letter's number has three outcomes. When sairOficio returns false the focus goes
    // back to the action; when it supplies a date, that date is filled in and locked; otherwise
    // the date is opened for typing and receives the focus.
    connect(oficio_, &QLineEdit::editingFinished, this, [this] {
        std::optional<QDate> data;
        if (!sairOficio(banco_, ctx_, oficio_->text(), data)) {
            acao_->setFocus();
            return;
        }
        if (data) {
            // definirValor is given digits without separators, so 5 March 2024 goes in as
            // 05032024.
            data_->definirValor(data->toString(QStringLiteral("ddMMyyyy")));
            data_->setEnabled(false);
        } else {
            data_->setEnabled(true);
            data_->setFocus();
        }
    });
    connect(btnGravar, &QPushButton::clicked, this, &TFrmRemanejamentoRecursos::gravar);
    connect(btnCancelar, &QPushButton::clicked, this, &TFrmRemanejamentoRecursos::voltarLista);

    // Must come last: it touches widgets of both pages and loads the list, so everything above has
    // to exist already.
    voltarLista();
}

TFrmRemanejamentoRecursos::~TFrmRemanejamentoRecursos()
{
    // The destructor body runs before any member is destroyed, so dm_ and banco_ are still alive
    // while the datasets are closed.
    for (db::Dataset* d : {&dm_->cdsTBRemAux, &dm_->cdsTBLOADespesas, &dm_->cdsTBLOADespesasAux, &fontes_, &naturezas_})
        d->close();
}

void TFrmRemanejamentoRecursos::calculadora()
{
    // iniciarCalculadora answers with the text of a refusal; an empty text means there is nothing
    // to tell the user.
    const QString recusa = iniciarCalculadora();
    if (!recusa.isEmpty())
        ui().warning(recusa, kCaptionSistema);
}

// Makes F2 equal to the calculator button on either tab, provided the focused field leaves the key
// unhandled. Other keys must go on to JanelaModal, or the base window would lose its own key
// handling.
void TFrmRemanejamentoRecursos::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F2) {
        calculadora();
        return;
    }
    JanelaModal::keyPressEvent(e);
}

void TFrmRemanejamentoRecursos::atualizarLista(const QString& acao)
{
    listarRemanejamentos(dm_->cdsTBRemAux, ctx_.competencia, elemento_, acao);
    // The total is computed from the dataset just loaded, so the listing has to come first, and
    // after a search the figure follows the rows that search returned.
    total_->setText(QStringLiteral("Total do Remanejado nesta Competência - R$ ") +
                    totalRemanejado(dm_->cdsTBRemAux).format());
}

void TFrmRemanejamentoRecursos::listarAnulacao()
{
    listarFichasAnulacao(dm_->cdsTBLOADespesas, ctx_.ano(), acao_->text());
    // Called directly so that the lower half is also brought up to date when the action has no
    // rows, in which case it is cleared.
    listarSuplementacao();
}

// Derives everything that depends on the annulled row: the rows to supplement, the balance and the
// destination text. It runs after the action is listed and again whenever the current row of the
// upper grid changes.
void TFrmRemanejamentoRecursos::listarSuplementacao()
{
    const auto origem = chaveAtual(dm_->cdsTBLOADespesas);
    // The natures on offer were chosen for the previous annulled row. Unchecking triggers
    // marcarAdicionar(false), which closes them and clears both codes, so the user must tick the
    // box again for the new row.
    if (adicionar_)
        adicionar_->setChecked(false);
    // Without an annulled row, nothing from an earlier selection may remain, so the lower grid,
    // balance and destination are all reset.
    if (!origem) {
        dm_->cdsTBLOADespesasAux.close();
        saldo_->setText(QStringLiteral("0,00"));
        destino_->setText(kDestinoVazio);
        return;
    }
    listarFichasSuplementacao(dm_->cdsTBLOADespesasAux, ctx_.ano(), *origem, elemento_);
    // The balance is asked for up to month 12 of the year, 122024 for 2024, and not up to the
    // active competência.
    saldo_->setText(SaldoDotacao(banco_, origem->orgao, origem->funcao, origem->subfuncao, origem->programa,
                                 origem->acao, origem->ndesp, origem->fonte, QStringLiteral("12") + ctx_.ano(),
                                 QString())
                        .format());
    destino_->setText(textoDestino(chaveAtual(dm_->cdsTBLOADespesasAux)));
}

// Runs on both changes of the checkbox. Closing the natures and clearing the codes comes first in
// either case, so unchecking leaves nothing behind and checking starts from a fresh query.
void TFrmRemanejamentoRecursos::marcarAdicionar(bool marcado)
{
    naturezas_.close();
    ndesp_->clear();
    fonte_->clear();
    if (!marcado)
        return;
    // The natures of the annulled appropriation's modality and another
    // element; the first of them and the first active source to start with.
    const auto origem = chaveAtual(dm_->cdsTBLOADespesas);
    naturezas_.clearParams();
    // The first four characters of the nature are the modality and the next two the element:
    // 3390300000 gives 3390 and 30. With no annulled row both parameters go in empty.
    naturezas_.setParam(QStringLiteral("modalidade"), origem ? origem->ndesp.left(4) : QString());
    naturezas_.setParam(QStringLiteral("elemento"), origem ? origem->ndesp.mid(4, 2) : QString());
    naturezas_.open();
    // The emptiness tests keep valueAt(0) off a dataset without rows. Writing the edit is enough,
    // since its textChanged also moves the matching list to the same code.
    if (!naturezas_.isEmpty())
        ndesp_->setText(naturezas_.valueAt(0, naturezas_.fieldIndex(QStringLiteral("CODIGO"))).asString().trimmed());
    if (!fontes_.isEmpty())
        fonte_->setText(fontes_.valueAt(0, fontes_.fieldIndex(QStringLiteral("CODIGO"))).asString().trimmed());
}

// Puts the request together from the two current rows and the typed fields. The window returns to
// the list only if gravarRemanejamento reports success; otherwise the page stays open with what
// was typed.
void TFrmRemanejamentoRecursos::gravar()
{
    const auto origem = chaveAtual(dm_->cdsTBLOADespesas);
    const auto alvo = chaveAtual(dm_->cdsTBLOADespesasAux);
    if (!origem) {
        ui().error(kMsgTodosCampos);
        return;
    }
    // The destination begins as a copy of the annulled appropriation, and the branches below
    // change only what differs. A date text that does not parse becomes an invalid QDate and is
    // passed on as such.
    Remanejamento r{*origem, *origem, valor_->valorConferido(),
                    QDate::fromString(data_->text(), QStringLiteral("dd/MM/yyyy"))};
    if (elemento_) {
        // A row to supplement is required even when a new line is being added, because the new
        // line is that row with only its nature and source replaced.
        if (!alvo) {
            ui().error(kMsgTodosCampos);
            return;
        }
        r.destino = *alvo;
        if (adicionar_->isChecked()) {
            r.destino.ndesp = ndesp_->text().trimmed();
            r.destino.fonte = fonte_->text().trimmed();
            r.adicionar = true;
        }
        r.entreElementos = true;
        r.oficio = oficio_->text();
    } else {
        // The destination keeps the rest of the annulled key; only nature and source can change.
        // Take 3390300000 with source 500 annulled, 3390390000 with source 600 supplemented and
        // 700 typed. Conforme anulação gives 3390300000 with 700, conforme suplementação
        // 3390390000 with 700, and neither marked 3390390000 with 600.
        if (alvo)
            r.destino.ndesp = alvo->ndesp;
        // Has to follow the assignment from the supplemented row, which it overrides.
        if (conformeAnulacao_->isChecked())
            r.destino.ndesp = origem->ndesp;
        const bool marcado = conformeAnulacao_->isChecked() || conformeSuplementacao_->isChecked();
        r.outraFonte = marcado;
        // With no button marked and no row to supplement, the source falls back to that of the
        // annulled appropriation.
        r.destino.fonte = marcado ? fonte_->text().trimmed() : (alvo ? alvo->fonte : origem->fonte);
    }
    if (gravarRemanejamento(banco_, ctx_, r))
        voltarLista();
}

void TFrmRemanejamentoRecursos::excluir()
{
    if (dm_->cdsTBRemAux.isEmpty())
        return;
    // ctx() is the session's context and supplies the session date; ctx_ is the decree context
    // that holds the competência. The deletion needs both.
    const QDate sessao = QDate::fromString(ctx().DataSessao, QStringLiteral("dd/MM/yyyy"));
    // The list is reloaded only when the deletion went through, so after a refusal the rows and
    // the current position stay put.
    if (excluirRemanejamento(banco_, ctx_, dm_->cdsTBRemAux.value(QStringLiteral("CODIGO")).asInt(), sessao))
        atualizarLista();
}

void TFrmRemanejamentoRecursos::voltarLista()
{
    dm_->cdsTBLOADespesas.close();
    dm_->cdsTBLOADespesasAux.close();
    acao_->clear();
    // Each form has only one of these sets of controls, hence the pointer tests. Unchecking them
    // also disables the fields for a new line through their toggled signals.
    if (conformeAnulacao_) {
        conformeAnulacao_->setChecked(false);
        conformeSuplementacao_->setChecked(false);
    }
    if (adicionar_)
        adicionar_->setChecked(false);
    paginas_->setTabVisible(0, true);
    paginas_->setTabVisible(1, false);
    // Reloads without an action, so a record just saved is read from the database and an earlier
    // search no longer applies.
    atualizarLista();
}

} // namespace tavrin
