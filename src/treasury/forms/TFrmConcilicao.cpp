/*
 * Keeps bank reconciliation items in a modal window with two pages, of which one is visible at a
 * time. The list page runs a query rebuilt from the search text, the chosen order and the group
 * scope, and launches the import, marker and print options. incluir and alterar prepare the
 * maintenance page, and alterando_ with original_ carry which item is being edited through to
 * gravar. Leaving that page always goes through sairManutencao, which reloads the list. Both grids
 * read datasets whose SQL is replaced here, so done puts the default text back.
 */
#include "treasury/forms/TFrmConcilicao.h"

#include "core/Contexto.h"
#include "core/Interaction.h"
#include "db/Query.h"
#include "kit/forms/EditDinheiro.h"
#include "kit/forms/CampoRecusado.h"
#include "kit/forms/EditMascara.h"
#include "kit/forms/GradeDataset.h"
#include "registries/TDMExe.h"
#include "report/forms/ReportOutput.h"
#include "shell/Bancos.h"
#include "treasury/LancamentoCaixa.h"
#include "treasury/conciliacao/ImpressaoConciliacao.h"
#include "treasury/forms/TFrmImportacaoConciliacao.h"
#include "treasury/forms/TFrmImportarExtratoConta.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tavrin {

namespace {

// A caption's position is its radio button's id, and that id is cast to Opcao, so this array and
// the enum must keep the same order. Index 3, "Importar Extrato Bancário", is launched as
// ImportarExtrato, the enum's fourth name and therefore also 3.
const char* const kOpcoes[] = {
    "Incluir registros Tipo: '1 - Saldo Conf. Extratro'",
    "Excluir registros Tipo: '1 - Saldo Conf. Extratro'",
    "Importar registos da conciliação do mês anterior",
    "Importar Extrato Bancário",
    "Imprimir Conferência Conta x Extrato",
    "Imprimir Conciliação",
    "Imprimir Extrato de Conta Conciliação",
    "Imprimir Conciliação Total Diária",
};

// The parent passed in owns the button, so nobody deletes it by hand.
QPushButton* botao(const QString& texto, const char* nome, QWidget* pai)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromLatin1(nome));
    return b;
}

} // namespace

// dm_ is created in the initializer list because both grids bind to its datasets while the body
// builds them. Signals are connected after the widgets have been set up, so no handler runs on a
// half-built window; the first query is the explicit carregarLista at the end.
TFrmConcilicao::TFrmConcilicao(QWidget* parent) : JanelaModal(parent), dm_(TDMExe::criar())
{
    setObjectName(QStringLiteral("FrmConcilicao"));
    setWindowTitle(QStringLiteral("Cadastro de Conciliações"));
    // A default only: executarOpcao reads the member at the moment of printing, so a caller may
    // replace it after construction.
    emitir = [this](const report::Preparer& p) { report::showPreview(p, windowTitle(), this); };
    // The window is a temporary destroyed at the end of the statement, so it exists only as long
    // as exibir() runs.
    abrirTransporte = [this] { TFrmImportacaoConciliacao(this).exibir(); };
    abrirImportacao = [this] { TFrmImportarExtratoConta(this).exibir(); };

    auto* raiz = new QVBoxLayout(this);
    paginas_ = new QTabWidget(this);
    raiz->addWidget(paginas_);

    // List tab
    lista_ = new QWidget;
    auto* l = new QVBoxLayout(lista_);
    grade_ = new GradeDataset(dm_->cdsEXETBCONCILIACAO, lista_);
    grade_->setObjectName(QStringLiteral("DBGrid1"));
    l->addWidget(grade_);
    auto* linha = new QHBoxLayout;
    auto* consulta = new QGroupBox(QStringLiteral(" Consultar "), lista_);
    auto* lc = new QFormLayout(consulta);
    busca_ = new QLineEdit(consulta);
    busca_->setObjectName(QStringLiteral("EdtPesquisa"));
    // Eleven characters match the limit of the document field, the longer of the two numbers
    // searched; a cheque number has at most six.
    busca_->setMaxLength(11);
    lc->addRow(QStringLiteral("Nº Cheque e/ou Documento "), busca_);
    linha->addWidget(consulta);
    auto* ordem = new QGroupBox(QStringLiteral("Ordenar por..."), lista_);
    auto* lo = new QVBoxLayout(ordem);
    // No button is checked at the start. The list opens in the order held by ordemAtual_, which
    // begins as ContaCheque.
    ordem_ = new QButtonGroup(this);
    const QStringList ordens{QStringLiteral("Conta/Cheque"), QStringLiteral("Nº Cheque")};
    for (int i = 0; i < ordens.size(); ++i) {
        auto* r = new QRadioButton(ordens[i], ordem);
        r->setObjectName(QStringLiteral("RgOrdem%1").arg(i));
        ordem_->addButton(r, i);
        lo->addWidget(r);
    }
    linha->addWidget(ordem);
    l->addLayout(linha);
    auto* opcoes = new QGroupBox(QStringLiteral(" Selecionar Opção "), lista_);
    auto* lop = new QVBoxLayout(opcoes);
    opcoes_ = new QButtonGroup(this);
    // The bound must equal the number of captions in kOpcoes; a larger one would read past the
    // array.
    for (int i = 0; i < 8; ++i) {
        auto* r = new QRadioButton(QString::fromUtf8(kOpcoes[i]), opcoes);
        r->setObjectName(QStringLiteral("RbOpcao%1").arg(i));
        opcoes_->addButton(r, i);
        lop->addWidget(r);
    }
    // Because the group is exclusive, a click can move the choice but not remove it, so one option
    // stays selected from here on.
    opcoes_->button(0)->setChecked(true);
    auto* confirmar = botao(QStringLiteral("Confirmar"), "BtnConfirmar", opcoes);
    lop->addWidget(confirmar);
    l->addWidget(opcoes);
    auto* botoes = new QHBoxLayout;
    auto* incluir = botao(QStringLiteral("&Incluir"), "BtnIncluir", lista_);
    auto* alterar = botao(QStringLiteral("&Alterar"), "BtnAlterar", lista_);
    auto* excluir = botao(QStringLiteral("&Excluir"), "BtnExcluir", lista_);
    auto* sair = botao(QStringLiteral("&Sair"), "BtnSair", lista_);
    for (auto* b : {incluir, alterar, excluir, sair})
        botoes->addWidget(b);
    l->addLayout(botoes);

    // Maintenance tab
    manutencao_ = new QWidget;
    auto* m = new QVBoxLayout(manutencao_);
    auto* campos = new QFormLayout;
    conta_ = new QComboBox(manutencao_);
    conta_->setObjectName(QStringLiteral("CbConta"));
    cheque_ = new QLineEdit(manutencao_);
    cheque_->setObjectName(QStringLiteral("EdtCheque"));
    cheque_->setMaxLength(6);
    documento_ = new QLineEdit(manutencao_);
    documento_->setObjectName(QStringLiteral("EdtDocumento"));
    documento_->setMaxLength(11);
    dataConciliacao_ = new EditMascara(QStringLiteral("99/99/9999"), manutencao_);
    dataConciliacao_->setObjectName(QStringLiteral("EdtDataConciliacao"));
    dataDocumento_ = new EditMascara(QStringLiteral("99/99/9999"), manutencao_);
    dataDocumento_->setObjectName(QStringLiteral("EdtDataDocumento"));
    valor_ = new EditDinheiro(manutencao_);
    valor_->setObjectName(QStringLiteral("EdtValor"));
    descricao_ = new QPlainTextEdit(manutencao_);
    descricao_->setObjectName(QStringLiteral("MemoDescricao"));
    campos->addRow(QStringLiteral("Conta"), conta_);
    campos->addRow(QStringLiteral("Cheque"), cheque_);
    campos->addRow(QStringLiteral("Documento"), documento_);
    campos->addRow(QStringLiteral("Data Conciliação*"), dataConciliacao_);
    campos->addRow(QStringLiteral("Data Documento*"), dataDocumento_);
    campos->addRow(QStringLiteral("Valor"), valor_);
    campos->addRow(QStringLiteral("Descrição*"), descricao_);
    auto* tipos = new QGroupBox(QStringLiteral("Tipo*"), manutencao_);
    auto* lt = new QVBoxLayout(tipos);
    tipo_ = new QButtonGroup(this);
    // The ids start at 1 because they are the stored TIPO values themselves: itemDigitado writes
    // the checked id as text, and alterar finds the button again from the number.
    for (int t = 1; t <= 5; ++t) {
        auto* r = new QRadioButton(legendaTipoConciliacao(QString::number(t)), tipos);
        r->setObjectName(QStringLiteral("RbTipo%1").arg(t));
        tipo_->addButton(r, t);
        lt->addWidget(r);
    }
    campos->addRow(tipos);
    m->addLayout(campos);
    gradeConta_ = new GradeDataset(dm_->cdsAuxaConcilicao, manutencao_);
    gradeConta_->setObjectName(QStringLiteral("DBGrid2"));
    m->addWidget(gradeConta_);
    auto* bm = new QHBoxLayout;
    auto* gravar = botao(QStringLiteral("&Gravar"), "BtnGravar", manutencao_);
    auto* sairM = botao(QStringLiteral("&Sair"), "BtnSairManutencao", manutencao_);
    bm->addWidget(gravar);
    bm->addWidget(sairM);
    bm->addWidget(new QLabel(QStringLiteral("* Informações Obrigatorias"), manutencao_));
    m->addLayout(bm);

    paginas_->addTab(lista_, QStringLiteral("Conciliação"));
    paginas_->addTab(manutencao_, QStringLiteral("Manutenção"));

    connect(busca_, &QLineEdit::textChanged, this, [this] { carregarLista(); });
    connect(ordem_, &QButtonGroup::idClicked, this, [this](int id) {
        ordemAtual_ = id == 0 ? OrdemConciliacao::ContaCheque : OrdemConciliacao::Cheque;
        // Every work group's items until the list is next reloaded: the
        // marker items are written for every group.
        carregarLista(true);
    });
    // checkedId() is -1 when nothing is checked; the maximum turns that into 0, the first option,
    // so the cast always gets a valid Opcao.
    connect(confirmar, &QPushButton::clicked, this,
            [this] { executarOpcao(static_cast<Opcao>(std::max(0, opcoes_->checkedId()))); });
    connect(incluir, &QPushButton::clicked, this, [this] { this->incluir(); });
    connect(alterar, &QPushButton::clicked, this, [this] { this->alterar(); });
    connect(excluir, &QPushButton::clicked, this, [this] { this->excluir(); });
    connect(sair, &QPushButton::clicked, this, &QDialog::reject);
    connect(gravar, &QPushButton::clicked, this, [this] { this->gravar(); });
    paginaDeManutencao(manutencao_, sairM, [this] { sairManutencao(); });
    // Reacts to the account chosen in the box. carregarContas blocks this signal while filling, so
    // its callers load the items themselves.
    connect(conta_, &QComboBox::currentIndexChanged, this, [this] { carregarItensConta(); });
    // Type 1 items carry no typed amount: the value is zeroed and locked. idClicked answers user
    // clicks only and not setChecked, which is why incluir and alterar set the enabled state on
    // their own.
    connect(tipo_, &QButtonGroup::idClicked, this, [this](int t) {
        if (t == 1)
            valor_->definirValor(Currency());
        valor_->setEnabled(t != 1);
    });
    // The rule gets the raw text and answers with an empty string when it accepts. A refused date
    // is erased, whereas the document date below is kept and the cursor sent back to it.
    connect(dataConciliacao_, &QLineEdit::editingFinished, this, [this] {
        const QString erro = checarDataConciliacao(dataConciliacao_->text(), ctx().CompetenciaAtual);
        if (!erro.isEmpty()) {
            ui().warning(erro, kCaptionSistema);
            dataConciliacao_->clear();
        }
    });
    connect(dataDocumento_, &QLineEdit::editingFinished, this, [this] {
        // Text that doesn't parse gives an invalid QDate, which is handed to the rule as it is.
        const QDate d = QDate::fromString(dataDocumento_->text(), QStringLiteral("dd/MM/yyyy"));
        const QString erro = checarDataDocumento(d, ctx().CompetenciaAtual);
        if (!erro.isEmpty()) {
            ui().error(erro);
            dataDocumento_->setFocus();
        }
    });

    mostrarLista();
    carregarLista();
}

TFrmConcilicao::~TFrmConcilicao() = default;

// Accepting and rejecting a QDialog both end in done, so this is the one place that undoes the SQL
// set by carregarLista and carregarItensConta.
void TFrmConcilicao::done(int r)
{
    dm_->cdsEXETBCONCILIACAO.restoreDefaultCommandText();
    dm_->cdsAuxaConcilicao.restoreDefaultCommandText();
    JanelaModal::done(r);
}

// Built anew at each call, so the date and the session values are those of the moment of the
// operation. The values are positional and must follow the field order of ContextoConciliacao.
ContextoConciliacao TFrmConcilicao::contexto() const
{
    return {ctx().CompetenciaAtual, ctx().GrupoTrabalho, ctx().CpfOperador, QDate::currentDate()};
}

// Rebuilds the list query from the current state. The two flags that shape the SQL also decide
// which parameters are set, so the conditions here must stay in step with sqlListaConciliacao. The
// dataset is closed before its text changes and opened once the parameters are in place.
void TFrmConcilicao::carregarLista(bool todosGrupos)
{
    db::Dataset& ds = dm_->cdsEXETBCONCILIACAO;
    const QString busca = busca_->text();
    ds.close();
    ds.setCommandText(sqlListaConciliacao(!busca.isEmpty(), ordemAtual_, todosGrupos));
    ds.clearParams();
    ds.setParam(QStringLiteral("mmaa"), ctx().CompetenciaAtual);
    if (!todosGrupos)
        ds.setParam(QStringLiteral("grupo"), ctx().GrupoTrabalho);
    // The typed text is escaped before the wildcards are added, so only the outer signs act as
    // wildcards: 12 becomes %12% and finds the digits anywhere in the number.
    if (!busca.isEmpty())
        ds.setParam(QStringLiteral("busca"), QLatin1Char('%') + escaparLike(busca) + QLatin1Char('%'));
    ds.open();
    rotularListaConciliacao(ds);
}

void TFrmConcilicao::carregarContas(bool soAtivas)
{
    // Clearing the box and adding the first entry both change the current index, and each change
    // would run the item query. Callers invoke carregarItensConta once, after the selection is
    // final.
    conta_->blockSignals(true);
    conta_->clear();
    // The code is padded for display only, so 37 shows as 00037; the item's data keeps the plain
    // integer, which findData and itemDigitado rely on.
    for (const ContaConciliacao& c : contasConciliacao(BancoAno(), ctx().GrupoTrabalho, soAtivas))
        conta_->addItem(QStringLiteral("%1 - %2").arg(c.codigo, 5, 10, QLatin1Char('0')).arg(c.descricao), c.codigo);
    conta_->blockSignals(false);
}

// Fills the lower grid with the period's items for the selected account. With an empty box
// currentData() is invalid and toInt() gives 0, so the query still runs, with account 0.
void TFrmConcilicao::carregarItensConta()
{
    db::Dataset& ds = dm_->cdsAuxaConcilicao;
    ds.close();
    ds.setCommandText(kSqlItensContaConciliacao);
    ds.clearParams();
    ds.setParam(QStringLiteral("conta"), conta_->currentData().toInt());
    ds.setParam(QStringLiteral("mmaa"), ctx().CompetenciaAtual);
    ds.open();
}

// Also called by the constructor, where both tabs are still visible. Page 0 is shown before it is
// made current.
void TFrmConcilicao::mostrarLista()
{
    paginas_->setTabVisible(1, false);
    paginas_->setTabVisible(0, true);
    paginas_->setCurrentIndex(0);
}

// Resets the maintenance page for a new item. It undoes what an earlier alteration or a run of
// insertions may have left, such as the locked account box or a disabled value.
void TFrmConcilicao::incluir()
{
    carregarContas(true);
    // Zero tells gravar and the rules that this is an insertion; original_ is emptied with it so
    // that no numbers of a previously altered item are passed along.
    alterando_ = 0;
    original_ = {};
    // Blocked because the search box would otherwise reload a list that is about to be hidden.
    busca_->blockSignals(true);
    busca_->clear();
    busca_->blockSignals(false);
    conta_->setEnabled(true);
    cheque_->clear();
    documento_->clear();
    dataConciliacao_->clear();
    dataDocumento_->clear();
    valor_->clear();
    valor_->setEnabled(true);
    descricao_->clear();
    // Checking by code doesn't emit idClicked, so the value field had to be enabled explicitly
    // above.
    tipo_->button(5)->setChecked(true);
    carregarItensConta();
    // The maintenance page appears before the list disappears, so the tab widget has a visible
    // page to move to; no call here selects it by index.
    paginas_->setTabVisible(1, true);
    paginas_->setTabVisible(0, false);
    conta_->setFocus();
}

// Loads the list's current record for editing. An empty list is ignored silently, and an item
// whose document date the rule refuses for the active period never reaches the maintenance page.
void TFrmConcilicao::alterar()
{
    db::Dataset& ds = dm_->cdsEXETBCONCILIACAO;
    if (ds.recordCount() == 0)
        return;
    const QString erro =
        checarAlteracaoConciliacao(ds.value(QStringLiteral("DTDOCUMENTO")).asDate(), ctx().CompetenciaAtual);
    if (!erro.isEmpty()) {
        ui().error(erro);
        return;
    }
    // Unlike an insertion, this asks for the accounts without the active-only restriction, so that
    // the item's own account can be found in the box.
    carregarContas(false);
    alterando_ = ds.value(QStringLiteral("CODIGO")).asInt();
    conta_->setCurrentIndex(conta_->findData(ds.value(QStringLiteral("PCONTAS")).asInt()));
    // The account of an existing item can't be changed here; incluir unlocks the box again.
    conta_->setEnabled(false);
    cheque_->setText(ds.value(QStringLiteral("CHEQUE")).asString());
    documento_->setText(ds.value(QStringLiteral("DOCUMENTO")).asString());
    // Keeps the cheque and document numbers as they were when editing began. The check and the
    // write both receive them beside the new ones.
    original_ = {cheque_->text(), documento_->text()};
    dataConciliacao_->setText(ds.value(QStringLiteral("DTCONCILIACAO")).asDate().toString(u"dd/MM/yyyy"));
    dataDocumento_->setText(ds.value(QStringLiteral("DTDOCUMENTO")).asDate().toString(u"dd/MM/yyyy"));
    valor_->definirValor(ds.value(QStringLiteral("VALOR")).asCurrency());
    descricao_->setPlainText(ds.value(QStringLiteral("DESCRICAO")).asString());
    // TIPO is text, possibly padded. Text that isn't a number gives 0, for which no button exists,
    // hence the test before the button is used.
    const int tipo = ds.value(QStringLiteral("TIPO")).asString().trimmed().toInt();
    if (tipo_->button(tipo))
        tipo_->button(tipo)->setChecked(true);
    valor_->setEnabled(tipo != 1);
    // Needed even though the box signals changes: when the item's account is the first entry, the
    // index doesn't change and no signal comes.
    carregarItensConta();
    paginas_->setTabVisible(1, true);
    paginas_->setTabVisible(0, false);
}

// Turns the fields into an item without judging them. Unparsable dates become invalid QDate
// values, an empty account box gives 0, and the rules called by gravar decide what is acceptable.
ItemConciliacao TFrmConcilicao::itemDigitado() const
{
    ItemConciliacao i;
    i.PCONTAS = conta_->currentData().toInt();
    i.CHEQUE = cheque_->text().trimmed();
    i.DOCUMENTO = documento_->text().trimmed();
    // With no button checked the id is -1, which becomes type 1.
    i.TIPO = QString::number(std::max(1, tipo_->checkedId()));
    i.DESCRICAO = descricao_->toPlainText().trimmed();
    i.DTCONCILIACAO = QDate::fromString(dataConciliacao_->text(), QStringLiteral("dd/MM/yyyy"));
    i.DTDOCUMENTO = QDate::fromString(dataDocumento_->text(), QStringLiteral("dd/MM/yyyy"));
    i.VALOR = valor_->valorConferido();
    return i;
}

// Checks, asks for confirmation, then writes. The item is read from the fields once, so what was
// checked is exactly what is written. Refusal or a "no" leaves the page and its contents
// untouched.
void TFrmConcilicao::gravar()
{
    const ItemConciliacao item = itemDigitado();
    // The item's rules name the first field at fault, which is focused.
    const auto recusar = [this](const RecusaConciliacao& e) {
        // Links the field names used by the rules to their widgets. A name not listed gives a null
        // pointer, and then the messages are shown without pointing at a field.
        const QMap<QString, QWidget*> campos{{QStringLiteral("PCONTAS"), conta_},
                                             {QStringLiteral("CHEQUE"), cheque_},
                                             {QStringLiteral("DOCUMENTO"), documento_},
                                             {QStringLiteral("DTCONCILIACAO"), dataConciliacao_},
                                             {QStringLiteral("DTDOCUMENTO"), dataDocumento_},
                                             {QStringLiteral("DESCRICAO"), descricao_}};
        QStringList mensagens = e.mensagens();
        QWidget* campo = campos.value(e.campo());
        // When the last message is the general one and the field is known, it is taken off the
        // list and recusarCampo deals with the field instead. With two messages, the specific one
        // is warned first, then the field is refused.
        const bool generica = campo && !mensagens.isEmpty() && mensagens.last() == kMsgInformacoesInvalidas;
        if (generica)
            mensagens.removeLast();
        for (const QString& m : mensagens)
            ui().warning(m, kCaptionSistema);
        if (generica)
            recusarCampo(campo);
    };
    try {
        // Run before the question, so the user isn't asked to confirm an item that would be
        // refused.
        conferirItemConciliacao(BancoAno(), item, contexto(), alterando_, original_);
        if (!ui().question(kCaptionSistema, kMsgConfirmarGravacao))
            return;
        // Inside the same try, so a refusal raised while writing is shown just like one from the
        // check.
        gravarItemConciliacao(BancoAno(), item, contexto(), alterando_, original_);
    } catch (const RecusaConciliacao& e) {
        recusar(e);
        return;
    }
    if (alterando_) {
        sairManutencao();
        return;
    }
    // Several items of one account in a row: same account and type, new item.
    alteracoesGravadas();
    // Brings the item just written into the lower grid.
    carregarItensConta();
    // Both dates also stay filled, since only the fields below are cleared. The account remains
    // locked until incluir is called again.
    conta_->setEnabled(false);
    cheque_->clear();
    documento_->clear();
    valor_->clear();
    descricao_->clear();
    cheque_->setFocus();
}

// Common exit for the Sair button and a saved alteration. The search is cleared with signals
// blocked so that the list is queried once, by the final call, and not twice.
void TFrmConcilicao::sairManutencao()
{
    dm_->cdsAuxaConcilicao.close();
    busca_->blockSignals(true);
    busca_->clear();
    busca_->blockSignals(false);
    mostrarLista();
    carregarLista();
}

void TFrmConcilicao::excluir()
{
    db::Dataset& ds = dm_->cdsEXETBCONCILIACAO;
    // An empty list ends here without asking, since the second test runs only when there is a
    // record.
    if (ds.recordCount() == 0 || !ui().question(kCaptionSistema, kMsgConfirmaDelecao))
        return;
    if (!excluirItemConciliacao(BancoAno(), ds.value(QStringLiteral("CODIGO")).asInt()))
        ui().error(kMsgFalhaExclusaoConciliacao);
    // Reloaded after a failure too, so the grid shows what the database holds.
    carregarLista();
}

// Runs one option with the list page disabled. The two marker options reload the list before their
// message and return; the rest fall through to the common reload at the end, prints included.
void TFrmConcilicao::executarOpcao(Opcao opcao)
{
    db::Database& banco = BancoAno();
    const ContextoConciliacao c = contexto();
    lista_->setEnabled(false);
    // The destructor re-enables the page on each way out, the early returns and an exception
    // included.
    struct Reativar {
        QWidget* w;
        ~Reativar() { w->setEnabled(true); }
    } reativar{lista_};
    switch (opcao) {
    case IncluirMarcadores:
        incluirMarcadoresConciliacao(banco, c);
        carregarLista();
        ui().info(kMsgMarcadoresIncluidos, kCaptionAtencao);
        return;
    case ExcluirMarcadores:
        excluirMarcadoresConciliacao(banco, c);
        carregarLista();
        ui().info(kMsgMarcadoresExcluidos, kCaptionAtencao);
        return;
    case TransportarMesAnterior:
        abrirTransporte();
        break;
    case ImportarExtrato:
        abrirImportacao();
        break;
    case Conferencia:
        imprimirConferenciaExtrato(banco, c, emitir);
        break;
    case AnexoXV:
        imprimirAnexoXV(banco, c, emitir);
        break;
    case ExtratoConciliacao:
        imprimirExtratoContaConciliacao(banco, c, emitir);
        break;
    case ConciliacaoDiaria:
        imprimirConciliacaoDiaria(banco, c, emitir);
        break;
    }
    // Uses the default scope, so a list widened to every group by an order click narrows to the
    // session's group again.
    carregarLista();
}

} // namespace tavrin
