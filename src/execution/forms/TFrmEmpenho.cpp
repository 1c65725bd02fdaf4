/*
 * Runs the window that lists commitments and takes them through entry, change, deletion and
 * printing. Its tab widget holds either the list page or the two entry pages, and that doubles as
 * the mode: saving and F3 check that the entry page is there before they act. During an entry the
 * record lives in empenho_, with estado_ and dotacao_ beside it. A typical handler calls lerCampos
 * to bring the widgets into the row, passes the row to a rule function of the execution units,
 * then calls mostrarLinha to write it back, so typed text not yet read into the row is lost if the
 * first step is skipped. Saving, cancelling and the rules that end an entry lead back to the list,
 * which is reopened from the database.
 */
#include "execution/forms/TFrmEmpenho.h"

#include "core/Contexto.h"
#include "core/Interaction.h"
#include "db/Dataset.h"
#include "execution/ConsultasEmpenho.h"
#include "execution/ExclusaoEmpenho.h"
#include "execution/MultiplosEmpenhos.h"
#include "shell/forms/TFrmSelecaoGenerica.h"
#include "execution/LicitacaoEmpenho.h"
#include "execution/TdmFinanceiro.h"
#include "execution/forms/TFrmSelecionarCodReduzido.h"
#include "execution/forms/TTelaExecucao.h"
#include "kit/Calculadora.h"
#include "kit/Mascaras.h"
#include "kit/forms/CorpoRolavel.h"
#include "kit/forms/EditCodigo.h"
#include "kit/forms/EditDinheiro.h"
#include "kit/forms/EditMascara.h"
#include "kit/forms/EditTexto.h"
#include "kit/forms/EnterAvanca.h"
#include "kit/forms/ListaLegendas.h"
#include "kit/forms/GradeDataset.h"
#include "registries/CadastroFornecedor.h"
#include "registries/CadastroLicitacao.h"
#include "registries/forms/JanelasRegistros.h"
#include "registries/forms/RegistryForm.h"
#include "registries/TdmFornec.h"
#include "shell/Faixa.h"
#include "shell/ListaCodigos.h"
#include "shell/TDM.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>
#include <tuple>

namespace tavrin {

namespace {

// A tab's fields in a body that scrolls, so the window fits a 1366x768
// screen however many boxes the commitment shows.
QWidget* corpoDaAba(QWidget* aba)
{
    // Callers lay their fields out on the returned body and not on the tab, whose own layout holds
    // just the scrolling wrapper.
    auto* corpo = new QWidget;
    auto* l = new QVBoxLayout(aba);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(new CorpoRolavel(corpo, aba));
    return corpo;
}

// Items added here carry text but no data, so chaveEscolhida gives an empty string for a list
// built this way. Such lists are read by index or by the start of their text; the ones read by key
// are filled through addItem with a key.
QComboBox* combo(const QStringList& itens, const char* nome, QWidget* pai)
{
    auto* c = new QComboBox(pai);
    c->addItems(itens);
    c->setObjectName(QString::fromLatin1(nome));
    return c;
}

QLineEdit* edit(int tamanho, const char* nome, QWidget* pai)
{
    auto* e = new EditCodigo(tamanho, pai);
    e->setObjectName(QString::fromLatin1(nome));
    return e;
}

// Fills a lookup list; each item holds the value the row stores. The item
// chosen stays chosen when it is still there.
void preencher(QComboBox* c, const ListaEmpenho& lista)
{
    // Emptying and refilling the list moves its index several times; the blocker keeps those
    // passing states from reaching a listener.
    const QSignalBlocker bloqueio(c);
    const QVariant atual = c->currentData();
    c->clear();
    for (const ItemListaEmpenho& i : lista)
        c->addItem(i.texto, i.chave.asString().trimmed());
    // Qt selects the first item by itself when one is added to an empty list, so the index is set
    // here in both cases. If key "12" was chosen and the new list still has it, "12" is chosen
    // again at its new position; if it is gone, findData answers -1 and nothing is selected.
    c->setCurrentIndex(atual.isValid() ? c->findData(atual) : -1);
}

// Selects the item by its stored key, not by its text. An empty key and a key the list does not
// hold both end with nothing selected, so the list must be filled before this is called.
void escolherChave(QComboBox* c, const QString& chave)
{
    const QSignalBlocker bloqueio(c);
    c->setCurrentIndex(chave.isEmpty() ? -1 : c->findData(chave));
}

// With nothing selected this is an empty string, the same value escolherChave takes to mean "no
// item", so the two can be used as a pair.
QString chaveEscolhida(const QComboBox* c)
{
    return c->currentIndex() < 0 ? QString() : c->currentData().toString();
}

// Key "12" gives 12. No selection gives an empty string, which toInt refuses, so the result is
// nullopt; a key of "0" stays a real value and is not mistaken for "nothing chosen".
std::optional<int> inteiroEscolhido(const QComboBox* c)
{
    bool ok = false;
    const int n = chaveEscolhida(c).toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

// The way back from inteiroEscolhido: 12 becomes "12" and nullopt becomes an empty key, which
// clears the selection. The number is written without leading zeros, so it matches keys stored as
// plain numbers.
QString chaveInteira(const std::optional<int>& n)
{
    return n ? QString::number(*n) : QString();
}

// A box "caption" with a "Sim" check, a lookup list and its "..." button.
QGroupBox* caixaSim(const QString& titulo, QCheckBox*& sim, QComboBox*& lista, QPushButton*& registro,
                    const char* nomeSim, const char* nomeLista, const char* nomeRegistro, QWidget* pai)
{
    // The three pointer parameters are outputs: they receive the widgets made here so that the
    // caller can keep them as members. No signal is connected and nothing is disabled at this
    // point; montarInformacoes wires the box and mostrarLinha decides what is enabled.
    auto* caixa = new QGroupBox(titulo, pai);
    auto* l = new QHBoxLayout(caixa);
    sim = new QCheckBox(QStringLiteral("Sim"), caixa);
    sim->setObjectName(QString::fromLatin1(nomeSim));
    lista = combo({}, nomeLista, caixa);
    registro = new QPushButton(QStringLiteral("..."), caixa);
    registro->setObjectName(QString::fromLatin1(nomeRegistro));
    l->addWidget(sim);
    l->addWidget(lista, 1);
    l->addWidget(registro);
    return caixa;
}

} // namespace

// Builds the three pages before it opens the list. Handlers connected while the list page is built
// use widgets of the other pages, such as caixaFornecedor_, which is sound because the constructor
// has made all the pages before the operator can raise a signal. The list is opened before it is
// shown, since mostrarLista sizes the grid's columns to their contents.
TFrmEmpenho::TFrmEmpenho(QWidget* parent)
    : JanelaModal(parent),
      ctx_(ContextoEmpenho::atual()),
      financeiro_(TdmFinanceiro::criar()),
      fornec_(TdmFornec::criar())
{
    setObjectName(QStringLiteral("TFrmEmpenho"));
    setWindowTitle(kCaptionEmpenho);
    // Both pickers are held as callables and called through the member, so another way of picking
    // can be assigned without touching escolherCodigo or escolherCredoresMultiplos.
    selecionarCodigo = [this] { return selecionarCodigoReduzido(this); };
    selecionarCredores = [this] {
        TFrmSelecaoGenerica(DM().MDatabasePrincipal, this).exibir();
        // The picker's answer travels through the shared context, not through a return value of
        // the window, so it has to be read after exibir() comes back.
        return ctx().CodigosSelecionados;
    };

    paginas_ = new QTabWidget(this);
    paginas_->setObjectName(QStringLiteral("PageControl1"));
    // The pages start without a parent and are not added to the tab widget here; mostrarLista and
    // mostrarEdicao put in the ones that belong to the current mode.
    lista_ = new QWidget;
    dotacaoFornecedor_ = new QWidget;
    informacoes_ = new QWidget;
    montarLista(lista_);
    montarDotacaoFornecedor(dotacaoFornecedor_);
    montarInformacoes(informacoes_);
    // The commitment is typed over two tabs: Escape or the window's close
    // asks before dropping what was typed on either of them.
    registroEmPaginas({dotacaoFornecedor_, informacoes_});
    camposDeConsulta({buscaNome_, fornecedorCnpj_, fornecedorCpf_});

    auto* barra = new QHBoxLayout;
    auto* gravarBotao = new QPushButton(QStringLiteral("&Gravar"), this);
    gravarBotao->setObjectName(QStringLiteral("btnGravar"));
    auto* cancelarBotao = new QPushButton(QStringLiteral("&Cancelar"), this);
    cancelarBotao->setObjectName(QStringLiteral("btnCancelar"));
    barra->addWidget(gravarBotao);
    barra->addWidget(cancelarBotao);
    barra->addWidget(new QLabel(QStringLiteral("F2 - Calculadora"), this));
    barra->addStretch();
    barra->addWidget(new QLabel(QStringLiteral("* Informações Obrigatorias"), this));
    barra->addWidget(new QLabel(QStringLiteral("Competência: ") + ctx_.competencia.left(2) + '/' + ctx_.ano(), this));
    connect(gravarBotao, &QPushButton::clicked, this, [this] { gravar(); });
    connect(cancelarBotao, &QPushButton::clicked, this, &TFrmEmpenho::cancelar);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(paginas_);
    layout->addLayout(barra);
    EnterAvanca::aplicar(this);
    resize(900, 740);
    reabrirLista();
    mostrarLista();
}

// The searches of this window change the command text and parameters of these two datasets. Both
// are put back to their defaults so that the last query run here does not outlive the window.
TFrmEmpenho::~TFrmEmpenho()
{
    financeiro_->cdsExibirEmp.restoreDefaultCommandText();
    financeiro_->cdsExibirEmp.clearParams();
    fornec_->cdsTBFornecAux.restoreDefaultCommandText();
    fornec_->cdsTBFornecAux.clearParams();
}

// Builds the list page. The searches by name and document, the ordering box and the "all" box
// share one dataset, cdsExibirEmp, so a new query replaces the result of the one before. Change,
// delete and print then act on whichever row is current in that dataset.
void TFrmEmpenho::montarLista(QWidget* pagina)
{
    auto* l = new QVBoxLayout(pagina);
    auto* botoes = new QHBoxLayout;
    incluir_ = new QPushButton(QStringLiteral("&Incluir"), pagina);
    incluir_->setObjectName(QStringLiteral("btnIncluir"));
    alterar_ = new QPushButton(QStringLiteral("&Alterar"), pagina);
    alterar_->setObjectName(QStringLiteral("btnAlterar"));
    auto* excluir = new QPushButton(QStringLiteral("&Excluir"), pagina);
    excluir->setObjectName(QStringLiteral("btnExcluir"));
    auto* sair = new QPushButton(QStringLiteral("&Sair"), pagina);
    for (QPushButton* b : {incluir_, alterar_, excluir, sair})
        botoes->addWidget(b);
    botoes->addStretch();
    auto* outros = new QHBoxLayout;
    auto* imprimir = new QPushButton(QStringLiteral("Imprimir"), pagina);
    imprimir->setObjectName(QStringLiteral("btnImprimir"));
    auto* anterior = new QPushButton(QStringLiteral("Comp. Anterior"), pagina);
    anterior->setObjectName(QStringLiteral("btnCompAnterior"));
    auto* decreto = new QPushButton(QStringLiteral("&Decreto"), pagina);
    decreto->setObjectName(QStringLiteral("btnDecreto"));
    auto* consultar = new QPushButton(QStringLiteral("Consultar"), pagina);
    consultar->setObjectName(QStringLiteral("btnConsultar"));
    auto* emBranco = new QPushButton(QStringLiteral("Numeração em Branco"), pagina);
    emBranco->setObjectName(QStringLiteral("btnNumeracaoEmBranco"));
    for (QPushButton* b : {imprimir, anterior, decreto, consultar, emBranco})
        outros->addWidget(b);
    loteMultiplo_ = new QCheckBox(kRotuloLoteMultiplo, pagina);
    loteMultiplo_->setObjectName(QStringLiteral("chkLoteMultiplo"));
    loteMultiplo_->setToolTip(kDicaLoteMultiplo);
    outros->addWidget(loteMultiplo_);
    outros->addStretch();
    pagar_ = new QCheckBox(QStringLiteral("Pagar o Empenho"), pagina);
    pagar_->setObjectName(QStringLiteral("chkPagar"));
    pagar_->setToolTip(
        QStringLiteral("Selecione esta opção se você desejar fazer a liquidação e pagamento do empenho."));
    // An operator of level 3 may not pay.
    pagar_->setEnabled(ctx().NivelAcesso != 3);
    multiplos_ = new QCheckBox(QStringLiteral("Múltiplos Empenhos"), pagina);
    multiplos_->setToolTip(QStringLiteral("Selecione esta opção se você desejar fazer a múltiplos empenhos."));
    multiplos_->setObjectName(QStringLiteral("chkMultiplos"));
    botoes->addWidget(pagar_);
    botoes->addWidget(multiplos_);
    l->addLayout(botoes);
    auto* consulta = new QGroupBox(QStringLiteral("Consulta"), pagina);
    auto* lc = new QHBoxLayout(consulta);
    consultaNumero_ = edit(7, "edtConsultaNumero", consulta);
    auto* buscarNumero = new QPushButton(QStringLiteral("..."), consulta);
    buscarNumero->setObjectName(QStringLiteral("btnConsultaNumero"));
    consultaNome_ = new EditTexto(EditTexto::Caixa::Maiuscula, consulta);
    consultaNome_->setObjectName(QStringLiteral("edtConsultaNome"));
    consultaNome_->setMaxLength(50);
    consultaCpf_ = new QRadioButton(QStringLiteral("CPF"), consulta);
    consultaCpf_->setObjectName(QStringLiteral("rbConsultaCpf"));
    consultaCpf_->setChecked(true);
    auto* consultaCnpj = new QRadioButton(QStringLiteral("CNPJ"), consulta);
    consultaCnpj->setObjectName(QStringLiteral("rbConsultaCnpj"));
    consultaDocumento_ = edit(14, "edtConsultaDocumento", consulta);
    consultaDocumento_->setPlaceholderText(QStringLiteral("999.999.999-99"));
    ordenarNumero_ = new QCheckBox(QStringLiteral("Ordenar por Número"), consulta);
    ordenarNumero_->setObjectName(QStringLiteral("chkOrdenarNumero"));
    lc->addWidget(new QLabel(QStringLiteral("Por Número"), consulta));
    lc->addWidget(consultaNumero_);
    lc->addWidget(buscarNumero);
    lc->addWidget(new QLabel(QStringLiteral("Por Nome Fornecedor"), consulta));
    lc->addWidget(consultaNome_, 1);
    lc->addWidget(consultaCpf_);
    lc->addWidget(consultaCnpj);
    lc->addWidget(consultaDocumento_);
    lc->addWidget(ordenarNumero_);
    l->addWidget(consulta);
    selecionarTodos_ = new QCheckBox(QStringLiteral("Selecionar todos"), pagina);
    selecionarTodos_->setObjectName(QStringLiteral("chkSelecionarTodos"));
    outros->insertWidget(0, selecionarTodos_);
    l->addLayout(outros);
    grade_ = new GradeDataset(financeiro_->cdsExibirEmp, pagina);
    grade_->setObjectName(QStringLiteral("DBGrid1"));
    l->addWidget(grade_);
    emBranco_ = new QWidget(pagina);
    emBranco_->setObjectName(QStringLiteral("PanelNumeracaoEmBranco"));
    auto* lb = new QVBoxLayout(emBranco_);
    lb->addWidget(new QLabel(kTituloNumeracaoEmBranco, emBranco_));
    numerosLivres_ = new QPlainTextEdit(emBranco_);
    numerosLivres_->setObjectName(QStringLiteral("MemoNumeracao"));
    numerosLivres_->setReadOnly(true);
    lb->addWidget(numerosLivres_);
    auto* fechar = new QPushButton(QStringLiteral("Fechar"), emBranco_);
    fechar->setObjectName(QStringLiteral("btnFecharNumeracao"));
    lb->addWidget(fechar);
    emBranco_->hide();
    l->addWidget(emBranco_);
    // Switches both button rows on or off. A layout also counts its stretch, for which widget() is
    // null, hence the test. The layouts are captured as pointers, so widgets added to the rows
    // later, such as those placed after this point, would be covered too.
    auto caixasBotoes = [botoes, outros](bool ligadas) {
        for (auto* caixa : {botoes, outros})
            for (int i = 0; i < caixa->count(); ++i)
                if (QWidget* w = caixa->itemAt(i)->widget())
                    w->setEnabled(ligadas);
    };
    connect(emBranco, &QPushButton::clicked, this, [this, caixasBotoes] {
        // The buttons are off while the free numbers are on view, so no entry, deletion or new
        // query can be started from these rows until the panel is closed.
        caixasBotoes(false);
        numerosLivres_->setPlainText(
            numeracaoEmBranco(DM().MDatabasePrincipal, ctx_.grupo, ctx_.competencia).join(QLatin1Char('\n')));
        emBranco_->show();
    });
    connect(fechar, &QPushButton::clicked, this, [this, caixasBotoes] {
        numerosLivres_->clear();
        emBranco_->hide();
        // This switches on every widget of both rows, pagar_ among them, so the payment rule has
        // to be applied again after it and not before.
        caixasBotoes(true);
        // An operator of level 3 may not pay.
        pagar_->setEnabled(ctx().NivelAcesso != 3 && !multiplos_->isChecked());
    });
    // A multiple commitment is never paid from the form.
    connect(multiplos_, &QCheckBox::toggled, this, [this](bool marcado) {
        if (marcado)
            pagar_->setChecked(false);
        pagar_->setEnabled(!marcado && ctx().NivelAcesso != 3);
        // Several creditors come from the picker in escolherCredoresMultiplos, so the box for a
        // single one is shut. The selection handler of the creditors' grid tests this same enabled
        // state before it accepts a row.
        caixaFornecedor_->setEnabled(!marcado);
    });
    connect(loteMultiplo_, &QCheckBox::toggled, this, &TFrmEmpenho::filtrarLoteMultiplo);
    connect(excluir, &QPushButton::clicked, this, &TFrmEmpenho::excluir);
    connect(imprimir, &QPushButton::clicked, this, [this] {
        db::Dataset& lista = financeiro_->cdsExibirEmp;
        // With the list closed or empty the number list stays empty and is still passed on, so the
        // print window opens without a commitment named.
        QList<int> nemps;
        if (lista.active() && !lista.isEmpty())
            nemps << lista.value(QStringLiteral("NEMP")).asInt();
        imprimirNotas(nemps);
    });
    connect(anterior, &QPushButton::clicked, this, [this] {
        if (const auto numero = pedirNumeroEmpenho())
            imprimirNotas({*numero});
    });
    connect(decreto, &QPushButton::clicked, this, [this] { abrirJanela(QStringLiteral("TFrmDecreto")); });
    connect(consultar, &QPushButton::clicked, this, [this] {
        abrirJanela(QStringLiteral("TFrmConsultarEmpenho"));
        // Reopening also ends whatever search or lot filter was in force before the other window
        // was called.
        reabrirLista();
    });
    // A typed search narrows the list, so the box that stands for "all" is unmarked, with its
    // signal held back because no reload is wanted here.
    auto desmarcarTodos = [this] {
        const QSignalBlocker bloqueio(selecionarTodos_);
        selecionarTodos_->setChecked(false);
    };
    // The number is looked for among the rows already loaded; no new query is run. Clearing the
    // other two fields does not bring the full list back either, because clear() changes the text
    // from code and textEdited answers to typing alone.
    connect(buscarNumero, &QPushButton::clicked, this, [this] {
        consultaNome_->clear();
        consultaDocumento_->clear();
        localizarEmpenhoNaLista(financeiro_->cdsExibirEmp, consultaNumero_->text());
    });
    connect(consultaNome_, &QLineEdit::textEdited, this, [this, desmarcarTodos](const QString& t) {
        desmarcarTodos();
        consultarEmpenhos(financeiro_->cdsExibirEmp, ctx_, {ConsultaEmpenhos::Tipo::Nome, t.trimmed()});
    });
    connect(consultaDocumento_, &QLineEdit::textEdited, this, [this, desmarcarTodos](const QString& t) {
        desmarcarTodos();
        // The last value tells a CPF from a CNPJ and is read from the radio button at each
        // keystroke. Switching the button does not repeat the search by itself; the next key typed
        // does.
        consultarEmpenhos(financeiro_->cdsExibirEmp, ctx_,
                          {ConsultaEmpenhos::Tipo::Documento, t.trimmed(), consultaCpf_->isChecked()});
    });
    // One connection is enough for both buttons: they share a parent, so checking CNPJ unchecks
    // CPF and raises this with false. Lowering the limit cuts text that is too long, so 14 digits
    // typed as a CNPJ become their first 11 on a switch to CPF.
    connect(consultaCpf_, &QRadioButton::toggled, this, [this](bool cpf) {
        consultaDocumento_->setPlaceholderText(cpf ? QStringLiteral("999.999.999-99")
                                                   : QStringLiteral("99.999.999/9999-99"));
        consultaDocumento_->setMaxLength(cpf ? 11 : 14);
    });
    // The CPF button was checked before its handler was connected, so the handler has not run yet
    // and the matching limit is set by hand.
    consultaDocumento_->setMaxLength(11);
    // Marking runs a query of its own and unmarking goes back to the default list; a search by
    // name or document is not carried over in either direction.
    connect(ordenarNumero_, &QCheckBox::toggled, this, [this](bool marcado) {
        if (marcado)
            consultarEmpenhos(financeiro_->cdsExibirEmp, ctx_, {ConsultaEmpenhos::Tipo::PorNumero, {}});
        else
            reabrirLista();
    });
    // Unmarking does nothing, which leaves the rows as they are when a typed search takes the mark
    // off. Marking empties the three search fields first, so they do not show a filter that the
    // list no longer has.
    connect(selecionarTodos_, &QCheckBox::toggled, this, [this](bool marcado) {
        if (!marcado)
            return;
        for (QLineEdit* e : {consultaNumero_, consultaNome_, consultaDocumento_})
            e->clear();
        consultarEmpenhos(financeiro_->cdsExibirEmp, ctx_, {ConsultaEmpenhos::Tipo::Todos, {}});
    });
    connect(incluir_, &QPushButton::clicked, this, &TFrmEmpenho::incluir);
    connect(alterar_, &QPushButton::clicked, this, [this] { alterar(); });
    connect(sair, &QPushButton::clicked, this, &QDialog::reject);
}

// Builds the first entry tab and connects its fields to the rules. Qt raises editingFinished when
// a field is merely passed through as well, so the handlers that run a rule test isModified (or a
// flag of their own) first. mostrarLinha writes with setText, which clears that mark, so text put
// there by the program does not set off a rule when the cursor leaves.
void TFrmEmpenho::montarDotacaoFornecedor(QWidget* aba)
{
    QWidget* pagina = corpoDaAba(aba);
    auto* l = new QVBoxLayout(pagina);
    auto* linhaCodigo = new QHBoxLayout;
    codigo_ = edit(6, "edtCodReduzido", pagina);
    // F5 pressed in this field is caught in eventFilter; the button beside it has a handler of its
    // own further down.
    codigo_->installEventFilter(this);
    f5_ = new QPushButton(QStringLiteral("(F5)"), pagina);
    f5_->setObjectName(QStringLiteral("btnF5"));
    linhaCodigo->addWidget(new QLabel(QStringLiteral("Cód. Reduzido "), pagina));
    linhaCodigo->addWidget(codigo_);
    linhaCodigo->addWidget(f5_);
    orgao_ = new QLabel(QStringLiteral("Órgão:"), pagina);
    dotacaoTexto_ = new QLabel(QStringLiteral("Dotação:"), pagina);
    linhaCodigo->addWidget(orgao_, 1);
    l->addLayout(linhaCodigo);
    l->addWidget(dotacaoTexto_);
    // Or the appropriation by its action, nature and source, each typed or
    // picked from its list; leaving the source looks it up.
    auto* linhaClassificacao = new QHBoxLayout;
    acao_ = new EditTexto(EditTexto::Caixa::Maiuscula, pagina);
    acao_->setObjectName(QStringLiteral("edtAcao"));
    acao_->setMaxLength(4);
    ndesp_ = new EditMascara(kMascaraNaturezaDespesa, pagina);
    ndesp_->setObjectName(QStringLiteral("edtNatureza"));
    fonte_ = edit(3, "edtFonte", pagina);
    acoes_ = combo({}, "cbAcao", pagina);
    naturezas_ = combo({}, "cbNatureza", pagina);
    fontes_ = combo({}, "cbFonte", pagina);
    // Each edit as wide as its code, its list taking the rest.
    for (auto [rotulo, campo, lista, digitos] :
         {std::tuple{"Ação*", static_cast<QLineEdit*>(acao_), acoes_, 4},
          std::tuple{"Nat. Desp.*", static_cast<QLineEdit*>(ndesp_), naturezas_, 15},
          std::tuple{"Fonte*", fonte_, fontes_, 3}}) {
        // Two spare digits and 12 pixels are added to the code's length. With a "0" 8 pixels wide,
        // a 4-digit code gets 8 * 6 + 12 = 60 pixels and the 15-character nature gets 8 * 17 + 12
        // = 148.
        campo->setFixedWidth(campo->fontMetrics().horizontalAdvance(QLatin1Char('0')) * (digitos + 2) + 12);
        lista->setMinimumContentsLength(12);
        lista->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        linhaClassificacao->addWidget(new QLabel(QString::fromUtf8(rotulo), pagina));
        linhaClassificacao->addWidget(campo);
        linhaClassificacao->addWidget(lista, 1);
    }
    l->addLayout(linhaClassificacao);

    auto* caixaFornecedor = new QGroupBox(QStringLiteral("Fornecedor"), pagina);
    caixaFornecedor_ = caixaFornecedor;
    auto* lf = new QVBoxLayout(caixaFornecedor);
    auto* consulta = new QHBoxLayout;
    buscaNome_ = new EditTexto(EditTexto::Caixa::Maiuscula, caixaFornecedor);
    buscaNome_->setObjectName(QStringLiteral("edtPorNome"));
    auto* selecionar = new QPushButton(QStringLiteral("Selecionar &Fornecedor"), caixaFornecedor);
    selecionar->setObjectName(QStringLiteral("btnSelecionarFornecedor"));
    auto* cadastrarFornecedorBotao = new QPushButton(QStringLiteral("Cadastrar Fornecedor"), caixaFornecedor);
    cadastrarFornecedorBotao->setObjectName(QStringLiteral("btnCadastrarFornecedor"));
    fornecedorCnpj_ = edit(14, "edtPorCnpj", caixaFornecedor);
    fornecedorCnpj_->setPlaceholderText(QStringLiteral("99.999.999/9999-99"));
    fornecedorCpf_ = edit(11, "edtPorCpf", caixaFornecedor);
    fornecedorCpf_->setPlaceholderText(QStringLiteral("999.999.999-99"));
    auto* exibirTodos = new QPushButton(QStringLiteral("Exibir &Todos"), caixaFornecedor);
    exibirTodos->setObjectName(QStringLiteral("btnExibirTodos"));
    auto* caixaConsulta = new QGroupBox(QStringLiteral("Consulta"), caixaFornecedor);
    auto* lcf = new QHBoxLayout(caixaConsulta);
    lcf->addWidget(new QLabel(QStringLiteral("Por C.N.P.J"), caixaConsulta));
    lcf->addWidget(fornecedorCnpj_);
    lcf->addWidget(new QLabel(QStringLiteral("Por Nome: "), caixaConsulta));
    lcf->addWidget(buscaNome_, 1);
    lcf->addWidget(new QLabel(QStringLiteral("Por C.P.F"), caixaConsulta));
    lcf->addWidget(fornecedorCpf_);
    lcf->addWidget(exibirTodos);
    consulta->addWidget(cadastrarFornecedorBotao);
    consulta->addWidget(caixaConsulta, 1);
    consulta->addWidget(selecionar);
    lf->addLayout(consulta);
    connect(cadastrarFornecedorBotao, &QPushButton::clicked, this, &TFrmEmpenho::cadastrarFornecedor);
    connect(fornecedorCnpj_, &QLineEdit::textEdited, this, [this](const QString& t) {
        fornecedorCpf_->clear();
        buscarFornecedoresPorDocumento(fornec_->cdsTBFornecAux, ctx_, t.trimmed(), false);
    });
    connect(fornecedorCpf_, &QLineEdit::textEdited, this, [this](const QString& t) {
        fornecedorCnpj_->clear();
        buscarFornecedoresPorDocumento(fornec_->cdsTBFornecAux, ctx_, t.trimmed(), true);
    });
    connect(exibirTodos, &QPushButton::clicked, this, [this] {
        for (QLineEdit* e : {fornecedorCnpj_, fornecedorCpf_, buscaNome_})
            e->clear();
        buscarFornecedores(fornec_->cdsTBFornecAux, ctx_, {});
    });
    gradeFornecedores_ = new GradeDataset(fornec_->cdsTBFornecAux, caixaFornecedor);
    gradeFornecedores_->setObjectName(QStringLiteral("DBGridFornecedor"));
    gradeFornecedores_->setMaximumHeight(140);
    gradeFornecedores_->setSelectionMode(QAbstractItemView::SingleSelection);
    // The row the operator highlights (a click, the arrow keys) is the chosen creditor.
    connect(gradeFornecedores_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        // Three conditions guard the choice. There must be exactly one row, as a selection that is
        // cleared also arrives here; the box must be enabled, which it is not for a saved
        // commitment or for several creditors; and selecionarFornecedor must not be the one moving
        // the selection, because it makes the choice itself.
        const QList<int> linhas = gradeFornecedores_->linhasSelecionadas();
        if (linhas.size() == 1 && caixaFornecedor_->isEnabled() && !escolhendoFornecedor_)
            escolherFornecedor(linhas.first());
    });
    lf->addWidget(gradeFornecedores_);
    auto* escolhido = new QHBoxLayout;
    nomeFornecedor_ = new QLabel(caixaFornecedor);
    nomeFornecedor_->setObjectName(QStringLiteral("lblNomeFornecedor"));
    documento_ = new QLabel(caixaFornecedor);
    escolhido->addWidget(nomeFornecedor_, 1);
    escolhido->addWidget(documento_);
    lf->addLayout(escolhido);
    l->addWidget(caixaFornecedor);

    auto* form = new QFormLayout;
    tipoCredor_ = combo(kItensTipoCredor, "cbTipoCredor", pagina);
    data_ = new EditMascara(kMascaraData, pagina);
    data_->setObjectName(QStringLiteral("edtData"));
    processo_ = edit(10, "edtProcesso", pagina);
    subelemento_ = edit(3, "edtSubElemento", pagina);
    seStn_ = edit(2, "edtSeStn", pagina);
    mmaaFolha_ = edit(6, "edtCompetenciaReferencia", pagina);
    // Off until a rule sets competenciaReferenciaHabilitada in estado_; mostrarLinha copies that
    // flag to the field.
    mmaaFolha_->setEnabled(false);
    // The year's own items: the list of 2020 on is not that of 2018 and 2019.
    detalheFonte_ = combo(itensDetalheFonteEmpenho(ctx_.ano()), "cbDetalheFonte", pagina);
    form->addRow(QStringLiteral("Tipo de Credor* "), tipoCredor_);
    form->addRow(QStringLiteral("Data do Empenho*"), data_);
    form->addRow(QStringLiteral("Nº Processo"), processo_);
    subelementos_ = combo({}, "cbSubElemento", pagina);
    subelementosStn_ = combo({}, "cbSeStn", pagina);
    auto* linhaSub = new QHBoxLayout;
    linhaSub->addWidget(subelemento_);
    linhaSub->addWidget(subelementos_, 1);
    auto* linhaStn = new QHBoxLayout;
    linhaStn->addWidget(seStn_);
    linhaStn->addWidget(subelementosStn_, 1);
    form->addRow(QStringLiteral("Sub-Elemento*"), linhaSub);
    form->addRow(QStringLiteral("SE STN*"), linhaStn);
    form->addRow(QStringLiteral("(Competência de Referência - mmaaaa)"), mmaaFolha_);
    form->addRow(QStringLiteral("Detalhe Fonte"), detalheFonte_);
    l->addLayout(form);

    auto* licitacao = new QGroupBox(QStringLiteral("Informações da Licitação*"), pagina);
    auto* ll = new QFormLayout(licitacao);
    modalidade_ = combo(kItensModalidade, "cbModalidade", licitacao);
    numeroLici_ = edit(9, "edtNumeroLicitacao", licitacao);
    // Number, list and unit start disabled because no modality is chosen yet. mostrarLinha opens
    // the unit for a modality other than "09", and the number and its list once there are
    // procurements to choose from.
    numeroLici_->setEnabled(false);
    listaLicitacoes_ = combo({}, "cbNumeroLicitacao", licitacao);
    listaLicitacoes_->setEnabled(false);
    unidadeLici_ = combo({}, "cbUnidadeGestoraLicitacao", licitacao);
    for (const OpcaoLista& u : unidadesGestorasComCodigo(DM().MDatabasePrincipal))
        unidadeLici_->addItem(u.rotulo, u.codigo.trimmed());
    unidadeLici_->setCurrentIndex(-1);
    unidadeLici_->setEnabled(false);
    descricaoLici_ = new QLineEdit(licitacao);
    descricaoLici_->setObjectName(QStringLiteral("edtDescricaoLicitacao"));
    descricaoLici_->setReadOnly(true);
    auto* cadastrarLicitacaoBotao = new QPushButton(QStringLiteral("Cadastrar Licitação (F3)"), licitacao);
    cadastrarLicitacaoBotao->setObjectName(QStringLiteral("btnCadastrarLicitacao"));
    connect(cadastrarLicitacaoBotao, &QPushButton::clicked, this, &TFrmEmpenho::cadastrarLicitacao);
    ll->addRow(cadastrarLicitacaoBotao);
    ll->addRow(QStringLiteral("Modalidade*"), modalidade_);
    ll->addRow(QStringLiteral("Unidade Gestora"), unidadeLici_);
    auto* linhaNumero = new QHBoxLayout;
    linhaNumero->addWidget(numeroLici_);
    linhaNumero->addWidget(listaLicitacoes_, 1);
    ll->addRow(QStringLiteral("Número da Licitação/UG"), linhaNumero);
    ll->addRow(QStringLiteral("Descrição"), descricaoLici_);
    saldoLicitacao_ = new QLabel(QStringLiteral("0,00"), licitacao);
    saldoLicitacao_->setObjectName(QStringLiteral("lblSaldoLicitacao"));
    ll->addRow(QStringLiteral("Saldo da Licitação R$"), saldoLicitacao_);
    // The activated signal comes from a pick by the operator, not from setCurrentIndex.
    // mostrarLinha can therefore show a modality or unit without running these rules again.
    connect(modalidade_, &QComboBox::activated, this, &TFrmEmpenho::sairModalidade);
    connect(unidadeLici_, &QComboBox::activated, this, &TFrmEmpenho::sairUnidadeLicitacao);
    // The number checked on leaving it: the creditor's win, the homologation,
    // the contract's validity (past it the entry ends) and the unit.
    connect(numeroLici_, &QLineEdit::editingFinished, this, [this] {
        if (!numeroLici_->isModified())
            return;
        // Cleared before the check, because sairNumeroLicitacao can move the focus or end the
        // entry, and a change of focus raises editingFinished once more. That second call then
        // stops at the test above.
        numeroLici_->setModified(false);
        sairNumeroLicitacao();
    });
    // A procurement picked from the list is its number typed.
    connect(listaLicitacoes_, &QComboBox::activated, this, [this] {
        // setText leaves the field unmodified, so leaving it later would check nothing; the check
        // is therefore called directly.
        numeroLici_->setText(chaveEscolhida(listaLicitacoes_));
        sairNumeroLicitacao();
    });
    l->addWidget(licitacao);

    auto* valores = new QHBoxLayout;
    valor_ = new EditDinheiro(pagina);
    valor_->setObjectName(QStringLiteral("edtValor"));
    // A refusal names the field as the operator calls it, without the currency.
    valor_->setProperty(kPropriedadeLegenda, QStringLiteral("Valor Empenhado"));
    saldo_ = new QLabel(QStringLiteral("0,00"), pagina);
    saldo_->setObjectName(QStringLiteral("lblSaldoFicha"));
    auto* proximo = new QPushButton(QStringLiteral("&Próximo"), pagina);
    proximo->setObjectName(QStringLiteral("btnProximo"));
    valores->addWidget(new QLabel(QStringLiteral("Valor Empenhado* R$"), pagina));
    valores->addWidget(valor_);
    valores->addWidget(new QLabel(QStringLiteral("Saldo da Ficha Orçamentária R$"), pagina));
    valores->addWidget(saldo_);
    valores->addStretch();
    valores->addWidget(proximo);
    l->addLayout(valores);

    // The button does two things: with no code it opens the picker, and with a code it looks that
    // code up. The F5 key differs, as it opens the picker even when a code has been typed.
    connect(f5_, &QPushButton::clicked, this, [this] {
        if (codigo_->text().trimmed().isEmpty())
            escolherCodigo();
        else
            localizarCodigo();
    });
    // An empty or untouched code is not looked up. The mark is dropped in both cases, so pressing
    // Enter and then leaving the field makes one lookup and not two.
    connect(codigo_, &QLineEdit::editingFinished, this, [this] {
        if (!codigo_->text().trimmed().isEmpty() && codigo_->isModified())
            localizarCodigo();
        codigo_->setModified(false);
    });
    // A code typed picks its item; an item picked writes its code.
    connect(acao_, &QLineEdit::editingFinished, this, [this] { escolherChave(acoes_, acao_->text().trimmed()); });
    connect(ndesp_, &QLineEdit::editingFinished, this, [this] { escolherChave(naturezas_, ndesp_->valor()); });
    // A pick moves on to the next part of the classification: action, then nature, then source.
    // The lookup waits for the source, the last of the three.
    connect(acoes_, &QComboBox::activated, this, [this] {
        acao_->setText(chaveEscolhida(acoes_));
        ndesp_->setFocus();
    });
    connect(naturezas_, &QComboBox::activated, this, [this] {
        ndesp_->definirValor(chaveEscolhida(naturezas_));
        fonte_->setFocus();
    });
    connect(fonte_, &QLineEdit::editingFinished, this, [this] {
        escolherChave(fontes_, fonte_->text().trimmed());
        // The matching item is selected on every exit, but the lookup runs for a source that was
        // typed and is not empty. Passing through the field must not repeat it.
        if (!fonte_->isModified() || fonte_->text().trimmed().isEmpty())
            return;
        fonte_->setModified(false);
        localizarClassificacao();
    });
    connect(fontes_, &QComboBox::activated, this, [this] {
        fonte_->setText(chaveEscolhida(fontes_));
        localizarClassificacao();
    });
    connect(data_, &QLineEdit::editingFinished, this, [this] {
        if (!data_->isModified())
            return;
        data_->setModified(false);
        // Text that is not a complete dd/MM/yyyy date turns into an invalid QDate, and that is
        // what the rule receives. When the rule answers false the cursor goes back to the date.
        if (!sairDataEmpenho(QDate::fromString(data_->text(), QStringLiteral("dd/MM/yyyy")), ctx_,
                             ctx().DataProcessamento, ctx().DataEnvioTCE))
            data_->setFocus();
    });
    connect(buscaNome_, &QLineEdit::textEdited, this,
            [this](const QString& t) { buscarFornecedores(fornec_->cdsTBFornecAux, ctx_, t); });
    connect(selecionar, &QPushButton::clicked, this, &TFrmEmpenho::selecionarFornecedor);
    // The edit formats its text when left, which clears its own "modified"
    // mark before this handler runs: what was typed is remembered apart.
    connect(valor_, &QLineEdit::textEdited, this, [this] { valorDigitado_ = true; });
    // The marks go before the checks, so a refused text is refused once and
    // not again when the cursor next leaves it untouched.
    connect(valor_, &QLineEdit::editingFinished, this, [this] {
        const bool digitado = valorDigitado_ || valor_->isModified();
        valorDigitado_ = false;
        valor_->setModified(false);
        if (digitado)
            sairValor();
    });
    connect(proximo, &QPushButton::clicked, this, [this] { paginas_->setCurrentWidget(informacoes_); });
    // The lists write their code into the edit; a code typed picks its item.
    connect(subelementos_, &QComboBox::activated, this, [this] {
        // The order matters. lerCampos takes the sub-element from the edit and not from the list,
        // so the code is written there first; the rule then works on the row, and mostrarLinha
        // brings back what it changed.
        subelemento_->setText(chaveEscolhida(subelementos_));
        lerCampos();
        escolherSubelementoEmpenho(empenho_, empenho_.SUBELEMENTO);
        mostrarLinha();
    });
    // A code typed is its item picked.
    connect(subelemento_, &QLineEdit::editingFinished, this, [this] {
        escolherChave(subelementos_, subelemento_->text().trimmed());
        if (!subelemento_->isModified())
            return;
        subelemento_->setModified(false);
        lerCampos();
        escolherSubelementoEmpenho(empenho_, empenho_.SUBELEMENTO);
        mostrarLinha();
    });
    connect(subelementosStn_, &QComboBox::activated, this, [this] {
        seStn_->setText(chaveEscolhida(subelementosStn_));
        if (mmaaFolha_->isEnabled())
            mmaaFolha_->setFocus();
    });
    // The competência of reference left with a text typed that is not MMAAAA: the focus stays.
    connect(mmaaFolha_, &QLineEdit::editingFinished, this, [this] {
        if (!mmaaFolha_->isModified())
            return;
        mmaaFolha_->setModified(false);
        if (!sairCompetenciaReferencia(mmaaFolha_->text().trimmed()))
            mmaaFolha_->setFocus();
    });
    connect(seStn_, &QLineEdit::editingFinished, this,
            [this] { escolherChave(subelementosStn_, seStn_->text().trimmed()); });
}

// Builds the second entry tab. Much of what is typed here waits in its widgets until the next
// lerCampos. Handlers exist for the choices that open or shut other fields, need a check or
// overwrite text.
void TFrmEmpenho::montarInformacoes(QWidget* aba)
{
    QWidget* pagina = corpoDaAba(aba);
    auto* l = new QVBoxLayout(pagina);
    auto* linhaDivida = new QHBoxLayout;
    dividas_ = combo({}, "cbDividaConsolidada", pagina);
    linhaDivida->addWidget(new QLabel(QStringLiteral("Dívida Consolidada "), pagina));
    linhaDivida->addWidget(dividas_, 1);
    l->addLayout(linhaDivida);
    l->addWidget(caixaSim(QStringLiteral("Obras e Serviços de Engenharia - (Obigatório caso \"SIM\") "), obra_, obras_,
                          registroObras_, "chkObra", "cbObras", "btnObras", pagina));
    l->addWidget(caixaSim(QStringLiteral("Aquisição de Bens - (Obigatório caso \"SIM\") "), bens_, listaBens_,
                          registroBens_, "chkBens", "cbBens", "btnBens", pagina));
    l->addWidget(new QLabel(QStringLiteral("Historico do Empenho* "), pagina));
    historico_ = new QPlainTextEdit(pagina);
    historico_->setObjectName(QStringLiteral("memHistorico"));
    // A plain text editor has no editingFinished signal, so leaving the history is noticed through
    // the FocusOut event in eventFilter.
    historico_->installEventFilter(this);
    l->addWidget(historico_);
    auto* linhaHistorico = new QHBoxLayout;
    auto* copiar = new QPushButton(QStringLiteral("Copiar &Histórico do Empenho ..."), pagina);
    tipoHistorico_ = combo({QStringLiteral("Tipo 1"), QStringLiteral("Tipo 2"), QStringLiteral("Tipo 3")},
                           "cbTipoHistorico", pagina);
    // Starts with nothing chosen. The type is not part of the row: picking one merely writes its
    // text into the history, and lerCampos does not read this list.
    tipoHistorico_->setCurrentIndex(-1);
    linhaHistorico->addWidget(copiar);
    linhaHistorico->addWidget(new QLabel(QStringLiteral("Tipo do Histórico do Empenho "), pagina));
    linhaHistorico->addWidget(tipoHistorico_);
    linhaHistorico->addStretch();
    l->addLayout(linhaHistorico);

    auto* linhaNumero = new QHBoxLayout;
    numeroPeloUsuario_ = new QCheckBox(QStringLiteral("Controle da sequência do empenho feita pelo usuário:"), pagina);
    numeroPeloUsuario_->setObjectName(QStringLiteral("chkNumeroUsuario"));
    numeroEmpenho_ = edit(7, "edtNumeroEmpenho", pagina);
    numeroEmpenho_->setText(QStringLiteral("0000000"));
    numeroEmpenho_->setEnabled(false);
    linhaNumero->addWidget(numeroPeloUsuario_);
    linhaNumero->addWidget(new QLabel(QStringLiteral("Informe o Número do Empenho:"), pagina));
    linhaNumero->addWidget(numeroEmpenho_);
    linhaNumero->addStretch();
    l->addLayout(linhaNumero);

    auto* tipos = new QGroupBox(QStringLiteral("Tipo..."), pagina);
    auto* lt = new QFormLayout(tipos);
    tipoEmpenho_ = combo(kItensTipoEmpenho, "cbTipoEmpenho", tipos);
    tipoMeta_ = combo(kItensTipoMeta, "cbTipoMeta", tipos);
    tipoServico_ = edit(4, "edtTipoServico", tipos);
    lt->addRow(QStringLiteral("Tipo do Empenho*"), tipoEmpenho_);
    lt->addRow(QStringLiteral("Tipo de Meta*"), tipoMeta_);
    auto* registroServico = new QPushButton(QStringLiteral("..."), tipos);
    registroServico->setObjectName(QStringLiteral("btnRegistroServico"));
    auto* linhaServico = new QHBoxLayout;
    linhaServico->addWidget(tipoServico_, 1);
    linhaServico->addWidget(registroServico);
    lt->addRow(QStringLiteral("Tipo de Serviço*"), linhaServico);
    // The registry as a pick: the service double-clicked (or Enter on it) comes back.
    connect(registroServico, &QPushButton::clicked, this, [this] {
        // No code comes back when the registry is closed without a pick, and the service already
        // typed then stays.
        if (const auto codigo = escolherRegistro(QStringLiteral("TFrmServicoDesp"), this))
            tipoServico_->setText(codigo->asString().trimmed());
    });
    l->addWidget(tipos);
    l->addWidget(new QLabel(QStringLiteral("Complemento do Historico do Empenho "), pagina));
    complemento_ = new QPlainTextEdit(pagina);
    complemento_->setMaximumHeight(70);
    l->addWidget(complemento_);
    auto* linhaFim = new QHBoxLayout;
    linhaFim->addWidget(caixaSim(QStringLiteral("Convênio"), convenio_, convenios_, registroConvenio_, "chkConvenio",
                                 "cbConvenio", "btnConvenio", pagina),
                        1);
    auto* orcamento = new QGroupBox(QStringLiteral("Orçamento Democrático"), pagina);
    auto* lo = new QHBoxLayout(orcamento);
    orcDemoc_ = edit(5, "edtOrcDemoc", orcamento);
    orcDemocs_ = combo({}, "cbOrcDemoc", orcamento);
    registroOrcDemoc_ = new QPushButton(QStringLiteral("..."), orcamento);
    registroOrcDemoc_->setObjectName(QStringLiteral("btnOrcDemoc"));
    lo->addWidget(new QLabel(QStringLiteral("Identificado*"), orcamento));
    lo->addWidget(orcDemoc_);
    lo->addWidget(orcDemocs_, 1);
    lo->addWidget(registroOrcDemoc_);
    linhaFim->addWidget(orcamento, 1);
    l->addLayout(linhaFim);

    // A box unmarked empties its choice; the works box of a works nature
    // stays marked (desmarcarObra says why).
    connect(obra_, &QCheckBox::toggled, this, [this](bool marcado) {
        // lerCampos sees the box as it stands after the click, so an unmarked box arrives in the
        // row as "N" with no work chosen. If desmarcarObra marks the work again, mostrarLinha sets
        // the box from the row with its signals blocked, and this handler is not entered a second
        // time.
        lerCampos();
        if (!marcado)
            desmarcarObra(empenho_);
        mostrarLinha();
    });
    // No rule is needed for these two: lerCampos empties the choice of an unmarked box, and
    // mostrarLinha then enables or disables the list that belongs to it.
    for (QCheckBox* c : {bens_, convenio_})
        connect(c, &QCheckBox::toggled, this, [this] {
            lerCampos();
            mostrarLinha();
        });
    // A work picked on a new commitment: its budgeted value watched.
    connect(obras_, &QComboBox::activated, this, [this] {
        lerCampos();
        if (estado_.inclusao)
            obraCabeNoOrcado(DM().MDatabasePrincipal, empenho_);
    });
    connect(registroObras_, &QPushButton::clicked, this, [this] { abrirRegistroLista(QStringLiteral("TFrmObras")); });
    connect(registroBens_, &QPushButton::clicked, this, [this] { abrirRegistroLista(QStringLiteral("TFrmBens")); });
    connect(registroConvenio_, &QPushButton::clicked, this,
            [this] { abrirRegistroLista(QStringLiteral("TFrmConvenio")); });
    connect(registroOrcDemoc_, &QPushButton::clicked, this,
            [this] { abrirRegistroLista(QStringLiteral("TFrmOrcamentoDemocratico")); });
    connect(orcDemocs_, &QComboBox::activated, this, [this] {
        const auto n = inteiroEscolhido(orcDemocs_);
        // Shown with five digits: 42 is written as "00042". With no item chosen the edit is
        // emptied.
        orcDemoc_->setText(n ? QStringLiteral("%1").arg(*n, 5, 10, QLatin1Char('0')) : QString());
    });
    // The typed code is reduced to its number before the item is sought, so "00042" finds key
    // "42". The list has to follow the edit because lerCampos takes the value from the list; text
    // that is not a number clears the selection.
    connect(orcDemoc_, &QLineEdit::editingFinished, this, [this] {
        bool ok = false;
        const int n = orcDemoc_->text().trimmed().toInt(&ok);
        escolherChave(orcDemocs_, ok ? QString::number(n) : QString());
    });

    connect(copiar, &QPushButton::clicked, this, [this] {
        // The fields are read first, as copiarHistorico works from the whole row. Just the history
        // is written back, and that when the function answers true; otherwise the text on screen
        // is left alone.
        lerCampos();
        if (copiarHistorico(DM().MDatabasePrincipal, ctx_, empenho_))
            historico_->setPlainText(empenho_.HISTORICO);
    });
    connect(tipoHistorico_, &QComboBox::activated, this,
            [this](int i) { historico_->setPlainText(kHistoricosTipo.value(i)); });
    // The number goes back to zeros on marking and on unmarking, so one typed by hand does not
    // survive the box being switched off. lerCampos passes both the mark and the text to the save
    // through estado_.
    connect(numeroPeloUsuario_, &QCheckBox::toggled, this, [this](bool marcado) {
        numeroEmpenho_->setEnabled(marcado);
        numeroEmpenho_->setText(QStringLiteral("0000000"));
        if (marcado)
            numeroEmpenho_->setFocus();
    });
}

void TFrmEmpenho::mostrarLista()
{
    // Saved or dropped: nothing typed is pending on the list.
    alteracoesGravadas();
    // removeTab takes a page out without deleting it, so the page pointers stay good and the same
    // widgets come back on the next entry. With the entry pages out, gravar and F3 find no entry
    // open and do nothing.
    while (paginas_->count() > 0)
        paginas_->removeTab(0);
    paginas_->addTab(lista_, QStringLiteral("Empenhos"));
    grade_->resizeColumnsToContents();
    codigo_->clear();
}

// Puts the two entry tabs in place of the list. incluir and alterar call it after mostrarLinha,
// because the mark set here takes what the fields hold at this moment as the starting point;
// fields filled later would count as changes made by the operator.
void TFrmEmpenho::mostrarEdicao()
{
    // A record begins: what the program filled in is no change.
    alteracoesGravadas();
    while (paginas_->count() > 0)
        paginas_->removeTab(0);
    paginas_->addTab(dotacaoFornecedor_, QStringLiteral("Fornecedor/Funcional Programática"));
    paginas_->addTab(informacoes_, QStringLiteral("Informações do Empenho"));
    paginas_->setCurrentWidget(dotacaoFornecedor_);
}

// Starts an empty commitment. Row, state and appropriation are renewed together, since
// classificacaoEditavel judges by the last two: left over from an earlier entry, they would keep
// action, nature and source shut.
void TFrmEmpenho::incluir()
{
    empenho_ = Empenho();
    estado_ = EstadoEmpenho();
    dotacao_ = DotacaoEscolhida();
    // Emptied by hand because mostrarLinha does not overwrite an amount it cannot read on a new
    // commitment. Unreadable text from an abandoned entry would otherwise still be there.
    valor_->clear();
    // alterar switches these four off for a saved commitment, and the same widgets serve the next
    // entry.
    for (QWidget* w : std::initializer_list<QWidget*>{data_, codigo_, f5_, valor_})
        w->setEnabled(true);
    numeroPeloUsuario_->setChecked(false);
    historicoProposto_ = HistoricoProposto();
    buscaNome_->clear();
    buscarFornecedores(fornec_->cdsTBFornecAux, ctx_, {});
    credoresMultiplos_.clear();
    orcDemoc_->clear();
    // Tells escolherFornecedor that the next creditor is the first of this entry, for which there
    // is no procurement number to check again.
    fornecedorEscolhido_ = false;
    caixaFornecedor_->setEnabled(!multiplos_->isChecked());
    // licitacoes_ and the items of its list must match one for one, so the list is rebuilt as soon
    // as the vector is emptied.
    licitacoes_.clear();
    preencherLicitacoes();
    saldoLicitacao_->setText(Currency().format());
    recarregarListas();
    mostrarLinha();
    mostrarEdicao();
    buscaNome_->setFocus();
    // The picker opens after the entry pages are in place, because it fills in the creditor of the
    // row they show.
    if (multiplos_->isChecked())
        escolherCredoresMultiplos();
}

// Takes the creditors for a run of equal commitments. With none picked it returns early, and the
// entry stays open without a creditor. Otherwise the first one fills the row that gravar saves,
// and the whole list is kept for GravarMultiplosEmpenhos.
void TFrmEmpenho::escolherCredoresMultiplos()
{
    // Written to the shared context before the picker opens; the picker's own answer comes back in
    // the same member and replaces it.
    ctx().CodigosSelecionados = QStringLiteral("4");
    QStringList escolhidos;
    // A code "0" in the answer is not a creditor and is dropped: of 0, 12 and 15, the codes 12 and
    // 15 go on.
    for (const QString& c : CodigosDaLista(selecionarCredores()))
        if (c != u"0")
            escolhidos << c;
    credoresMultiplos_ = fornecedoresMultiplos(DM().MDatabasePrincipal, escolhidos, ctx_.competencia);
    if (credoresMultiplos_.isEmpty())
        return;
    empenho_.FORNECEDOR = credoresMultiplos_.first();
    empenho_.TPCREDOR = 1;
    estado_.tipoCredorFornecedor = 1;
    nomeFornecedor_->setText(QStringLiteral("Múltiplos Empenhos  -  Quantidade: ") +
                             QString::number(credoresMultiplos_.size()));
    documento_->clear();
    mostrarLinha();
    ui().warning(msgAvisoMultiplos(int(credoresMultiplos_.size())), kCaptionSistema);
    data_->setFocus();
}

// Opens the list's current commitment for change. It answers false, and leaves the list on view,
// when there is no row, when the commitment cannot be read or when alteracaoPermitida refuses it.
bool TFrmEmpenho::alterar()
{
    // This comes before the creditor box is disabled further down, because unmarking runs the
    // box's handler, and that handler enables the creditor box.
    multiplos_->setChecked(false);
    credoresMultiplos_.clear();
    db::Dataset& lista = financeiro_->cdsExibirEmp;
    if (!lista.active() || lista.isEmpty())
        return false;
    // The list supplies just the number; the commitment itself is read again from the database, so
    // the entry starts from what is stored and not from the grid's copy.
    const auto lido = lerEmpenho(DM().MDatabasePrincipal, lista.value(QStringLiteral("NEMP")).asInt());
    if (!lido || !alteracaoPermitida(*lido, ctx().DataEnvioTCE))
        return false;
    empenho_ = *lido;
    estado_ = EstadoEmpenho();
    // Off, this flag makes lerCampos leave date and value as the row has them, keeps the
    // classification shut, makes mostrarLinha show the stored value and sends gravar to alterar
    // instead of an insertion.
    estado_.inclusao = false;
    estado_.fornecedorOriginal = empenho_.FORNECEDOR;
    estado_.tipoCredorFornecedor = empenho_.TPCREDOR;
    // No lookup is made for a saved commitment. The balance is the one stored with it, and the
    // appropriation text is put together from the row's own seven parts, joined by dashes.
    dotacao_ = DotacaoEscolhida();
    dotacao_.saldoFicha = empenho_.VL_SDFICHA;
    dotacao_.textoOrgao = textoOrgaoEmpenho(DM().MDatabasePrincipal, empenho_.ORGAO);
    dotacao_.textoDotacao = QStringList{empenho_.ORGAO, empenho_.FUNCAO, empenho_.SUBFUNCAO, empenho_.PROGRAMA,
                                        empenho_.ACAO,  empenho_.NDESP,  empenho_.FONTE}
                                .join(QLatin1Char('-'));
    // Date, appropriation and value of a saved commitment cannot change, nor
    // its creditor (what was paid follows the creditor).
    for (QWidget* w : std::initializer_list<QWidget*>{data_, codigo_, f5_, valor_, caixaFornecedor_})
        w->setEnabled(false);
    fornecedorEscolhido_ = false;
    {
        // The creditor's row shown alone in its grid.
        db::Dataset& f = fornec_->cdsTBFornecAux;
        buscarFornecedoresPorDocumento(f, ctx_, empenho_.FORNECEDOR.trimmed(), false);
        if (f.active() && !f.isEmpty()) {
            nomeFornecedor_->setText(f.value(QStringLiteral("NOME")).asString().trimmed());
            documento_->setText(documentoFornecedor(
                empenho_.FORNECEDOR, f.value(QStringLiteral("TIPOCREDOR")).asString().trimmed() == u"1"));
        }
    }
    // A commitment without procurement shows "09"; with one, its number
    // stands in the list of its modality and unit.
    if (empenho_.TPLICI.isEmpty())
        empenho_.TPLICI = QStringLiteral("09");
    licitacoes_.clear();
    if (empenho_.TPLICI != u"09") {
        // A modality without a managing unit takes the operator's unit, as in lerCampos, so that
        // the procurements can be searched for.
        if (empenho_.UND_GESTORA_LICI.isEmpty())
            empenho_.UND_GESTORA_LICI = ctx_.unidade;
        licitacoes_ = licitacoesDoEmpenho(DM().MDatabasePrincipal, ctx_, empenho_);
    }
    preencherLicitacoes();
    {
        // The balance starts at zero and is replaced when a contract is found and the row has a
        // procurement number; failing either, zero is shown.
        Currency saldo;
        if (const auto c = contratoLicitacao(DM().MDatabasePrincipal, ctx_, empenho_);
            c && !empenho_.NUMEROLICI.isEmpty())
            saldo = c->saldo();
        saldoLicitacao_->setText(saldo.format());
    }
    recarregarListas();
    mostrarLinha();
    mostrarEdicao();
    // Date, code and value are disabled here, so the cursor starts at the sub-element instead.
    subelemento_->setFocus();
    return true;
}

// Drops the entry without asking. The button uses it, and so do sairValor and sairNumeroLicitacao
// when their rule ends the entry. The row is not cleared here; the next incluir or alterar
// replaces it.
void TFrmEmpenho::cancelar()
{
    multiplos_->setChecked(false);
    credoresMultiplos_.clear();
    reabrirLista();
    mostrarLista();
}

// Writes the row, the state and the appropriation into the widgets, and decides which of them are
// enabled. It does not change the row, so it can be repeated freely, but whatever was typed since
// the last lerCampos is overwritten.
void TFrmEmpenho::mostrarLinha()
{
    const Empenho& e = empenho_;
    orgao_->setText(dotacao_.textoOrgao.isEmpty() ? QStringLiteral("Órgão:")
                                                  : QStringLiteral("Órgão: ") + dotacao_.textoOrgao);
    dotacaoTexto_->setText(QStringLiteral("Dotação: ") + dotacao_.textoDotacao);
    saldo_->setText(dotacao_.saldoFicha.format());
    acao_->setText(e.ACAO);
    ndesp_->definirValor(e.NDESP);
    fonte_->setText(e.FONTE);
    escolherChave(acoes_, e.ACAO);
    escolherChave(naturezas_, e.NDESP);
    escolherChave(fontes_, e.FONTE);
    for (QWidget* w : std::initializer_list<QWidget*>{acao_, ndesp_, fonte_, acoes_, naturezas_, fontes_})
        w->setEnabled(classificacaoEditavel());
    data_->definirValor(e.DATA.isValid() ? e.DATA.toString(QStringLiteral("dd/MM/yyyy")) : QString());
    // On a new commitment, text that is no amount is left for the operator to correct. A saved
    // commitment has its field disabled, so the stored value is written without that test.
    if (!estado_.inclusao || valor_->legivel())
        valor_->definirValor(e.VALOR);
    // The row counts from 1 and the list from 0: type 2 selects index 1, and a type of 0 gives -1,
    // which is no selection. lerCampos adds the 1 back.
    tipoCredor_->setCurrentIndex(e.TPCREDOR - 1);
    processo_->setText(e.PROCESSO);
    subelemento_->setText(e.SUBELEMENTO);
    seStn_->setText(e.SUBELEMENTO_STN);
    mmaaFolha_->setText(e.MMAAFOLHA);
    mmaaFolha_->setEnabled(estado_.competenciaReferenciaHabilitada);
    // The row keeps the code with which the item's text begins, so the item is found by its start;
    // lerCampos cuts the same first four characters out again. With no code or no match the index
    // stays at -1.
    int detalhe = -1;
    for (int i = 0; i < detalheFonte_->count(); ++i)
        if (!e.DETALHE_FT.isEmpty() && detalheFonte_->itemText(i).startsWith(e.DETALHE_FT))
            detalhe = i;
    detalheFonte_->setCurrentIndex(detalhe);
    detalheFonte_->setEnabled(detalheFonteEscolhido(DM().MDatabasePrincipal, e, ctx_.ano()));
    {
        // An empty modality is one still to be chosen.
        const QSignalBlocker bloqueio(modalidade_);
        // The code itself is the index, so "09" selects item 9. Together with lerCampos, which
        // takes the first two characters of the item's text, this requires item n of
        // kItensModalidade to begin with n in two digits.
        modalidade_->setCurrentIndex(e.TPLICI.isEmpty() ? -1 : e.TPLICI.toInt());
    }
    numeroLici_->setText(e.NUMEROLICI);
    escolherChave(unidadeLici_, e.UND_GESTORA_LICI);
    escolherChave(listaLicitacoes_, e.NUMEROLICI);
    // The list's index is used directly on licitacoes_, which holds good as long as
    // preencherLicitacoes runs after each change of that vector.
    descricaoLici_->setText(
        listaLicitacoes_->currentIndex() < 0 ? QString() : licitacoes_[listaLicitacoes_->currentIndex()].descricao);
    const bool comLicitacao = !e.TPLICI.isEmpty() && e.TPLICI != u"09";
    unidadeLici_->setEnabled(comLicitacao);
    for (QWidget* w : std::initializer_list<QWidget*>{numeroLici_, listaLicitacoes_})
        w->setEnabled(comLicitacao && !licitacoes_.empty());
    historico_->setPlainText(e.HISTORICO);
    complemento_->setPlainText(e.COMP_HISTORICO);
    // The two types count differently. A commitment type "1" is index 0, so an empty one gives -1
    // and no selection; the goal type is the index itself, so an empty one shows the first item.
    tipoEmpenho_->setCurrentIndex(e.TPEMPENHO.toInt() - 1);
    tipoMeta_->setCurrentIndex(e.TPMETA.toInt());
    tipoServico_->setText(e.TPSERVICO > 0 ? QString::number(e.TPSERVICO) : QString());
    escolherChave(subelementos_, e.SUBELEMENTO);
    escolherChave(subelementosStn_, e.SUBELEMENTO_STN);
    // Works and goods have a flag of their own in the row, but the agreement has just its key. Its
    // box therefore also counts as marked while it is checked on screen and no agreement has been
    // picked yet.
    const bool obra = e.OBRA == u"S", bens = e.BENS == u"S", convenio = !e.CONVENIO.isEmpty() || convenio_->isChecked();
    for (auto [caixa, marcada] : {std::pair{obra_, obra}, std::pair{bens_, bens}, std::pair{convenio_, convenio}}) {
        // Without the blocker, setChecked would run the box's handler, which calls lerCampos in
        // the middle of this method and would read widgets that are not filled yet.
        const QSignalBlocker bloqueio(caixa);
        caixa->setChecked(marcada);
    }
    obras_->setEnabled(obra);
    registroObras_->setEnabled(obra);
    listaBens_->setEnabled(bens);
    registroBens_->setEnabled(bens);
    convenios_->setEnabled(convenio);
    escolherChave(obras_, e.NUMEROOBRA);
    escolherChave(listaBens_, chaveInteira(e.NUMEROBENS));
    escolherChave(convenios_, e.CONVENIO);
    dividas_->setEnabled(elementoComDivida(e));
    escolherChave(dividas_, chaveInteira(e.DIVIDACONSOLIDADA));
    escolherChave(orcDemocs_, chaveInteira(e.ORC_DEMOC));
    orcDemoc_->setText(e.ORC_DEMOC ? QStringLiteral("%1").arg(*e.ORC_DEMOC, 5, 10, QLatin1Char('0')) : QString());
}

// The typed fields into the row; the appropriation and the creditor are
// already there.
void TFrmEmpenho::lerCampos()
{
    Empenho& e = empenho_;
    // Date and value are read for a new commitment alone. For a saved one the row keeps what the
    // database gave, whatever the disabled fields show.
    if (estado_.inclusao) {
        e.DATA = QDate::fromString(data_->text(), QStringLiteral("dd/MM/yyyy"));
        // Text that is no amount stays as typed for the operator to mend
        // (leaving the field and the save refuse it): never a zero.
        if (valor_->legivel())
            e.VALOR = valor_->valorOuZero();
    }
    // Once the appropriation has been found, action, nature and source belong to that result and
    // are no longer taken from the screen.
    if (classificacaoEditavel()) {
        e.ACAO = acao_->text().trimmed();
        e.NDESP = ndesp_->valor();
        e.FONTE = fonte_->text().trimmed();
    }
    e.TPCREDOR = tipoCredor_->currentIndex() + 1;
    e.PROCESSO = processo_->text().trimmed();
    e.SUBELEMENTO = subelemento_->text().trimmed();
    e.SUBELEMENTO_STN = seStn_->text().trimmed();
    e.MMAAFOLHA = mmaaFolha_->text().trimmed();
    e.DETALHE_FT = detalheFonte_->currentIndex() < 0 ? QString() : detalheFonte_->currentText().left(4);
    // The code is the first two characters of the item's text: an item that begins with "09" gives
    // "09". Nothing selected gives an empty modality, which stands for one still to be chosen.
    e.TPLICI = modalidade_->currentIndex() < 0 ? QString() : modalidade_->currentText().left(2);
    e.NUMEROLICI = numeroLici_->text().trimmed();
    e.UND_GESTORA_LICI = chaveEscolhida(unidadeLici_);
    // Modality "09" carries neither number nor unit, so leftovers of an earlier choice are
    // removed. In the other cases a missing unit becomes the operator's own.
    if (e.TPLICI == u"09") {
        e.NUMEROLICI.clear();
        e.UND_GESTORA_LICI.clear();
    } else if (e.UND_GESTORA_LICI.isEmpty()) {
        e.UND_GESTORA_LICI = ctx_.unidade;
    }
    e.HISTORICO = historico_->toPlainText();
    e.COMP_HISTORICO = complemento_->toPlainText();
    // With nothing selected the index is -1, which is stored as "0" here and as "-1" for the goal
    // type below; mostrarLinha turns both back into no selection.
    e.TPEMPENHO = QString::number(tipoEmpenho_->currentIndex() + 1);
    e.TPMETA = QString::number(tipoMeta_->currentIndex());
    e.TPSERVICO = tipoServico_->text().trimmed().toInt();
    e.OBRA = obra_->isChecked() ? QStringLiteral("S") : QStringLiteral("N");
    e.NUMEROOBRA = obra_->isChecked() ? chaveEscolhida(obras_) : QString();
    e.BENS = bens_->isChecked() ? QStringLiteral("S") : QStringLiteral("N");
    e.NUMEROBENS = bens_->isChecked() ? inteiroEscolhido(listaBens_) : std::nullopt;
    e.CONVENIO = convenio_->isChecked() ? chaveEscolhida(convenios_) : QString();
    // elementoComDivida judges by the row, so this must come after the classification has been
    // read above. For other elements the debt is dropped, even if the list still has an item
    // chosen.
    e.DIVIDACONSOLIDADA = elementoComDivida(e) ? inteiroEscolhido(dividas_) : std::nullopt;
    e.ORC_DEMOC = inteiroEscolhido(orcDemocs_);
    estado_.numeroPeloUsuario = numeroPeloUsuario_->isChecked();
    estado_.numeroDigitado = numeroEmpenho_->text();
}

// Looks the appropriation up by the code typed. The fields are read first because the search works
// on the row and the state, and the display afterwards rewrites the widgets from them. The last
// argument tells the search that several creditors were picked.
void TFrmEmpenho::localizarCodigo()
{
    lerCampos();
    dotacao_ = localizarDotacao(DM().MDatabasePrincipal, ctx_, empenho_, estado_, BuscaDotacao::PorCodigo,
                                codigo_->text(), !credoresMultiplos_.isEmpty());
    mostrarDotacaoLocalizada();
}

void TFrmEmpenho::localizarClassificacao()
{
    // The source field and its list both lead here. Once an appropriation has been found, or on a
    // saved commitment, there is nothing left to search for by classification.
    if (!classificacaoEditavel())
        return;
    lerCampos();
    dotacao_ = localizarDotacao(DM().MDatabasePrincipal, ctx_, empenho_, estado_, BuscaDotacao::PorClassificacao, {},
                                !credoresMultiplos_.isEmpty());
    mostrarDotacaoLocalizada();
}

bool TFrmEmpenho::classificacaoEditavel() const
{
    return estado_.inclusao && !dotacao_.localizada;
}

void TFrmEmpenho::mostrarDotacaoLocalizada()
{
    // The sub-element lists depend on the row's element and nature, which come with the
    // appropriation, so they are reloaded before mostrarLinha looks for the keys in them.
    recarregarListas();
    if (!dotacao_.nomeFornecedor.isEmpty()) {
        nomeFornecedor_->setText(dotacao_.nomeFornecedor);
        documento_->setText(documentoFornecedor(empenho_.FORNECEDOR, false));
    }
    // This must come before the focus is chosen, because it decides whether detalheFonte_ is
    // enabled, and the cursor goes there just when it is.
    mostrarLinha();
    (detalheFonte_->isEnabled() && dotacao_.focoDetalheFonte ? static_cast<QWidget*>(detalheFonte_) : subelemento_)
        ->setFocus();
}

// True means that a code was picked and looked up, not that an appropriation was found for it. On
// false nothing has been reloaded, and eventFilter does that itself.
bool TFrmEmpenho::escolherCodigo()
{
    const QString codigo = selecionarCodigo().trimmed();
    if (codigo.isEmpty())
        return false;
    codigo_->setText(codigo);
    localizarCodigo();
    return true;
}

void TFrmEmpenho::selecionarFornecedor()
{
    db::Dataset& f = fornec_->cdsTBFornecAux;
    if (!f.active() || f.isEmpty())
        return;
    const QList<int> linhas = gradeFornecedores_->linhasSelecionadas();
    // With no row highlighted the dataset's current record is taken. Records count from 1 and grid
    // rows from 0, so record 5 is row 4; max keeps a record number of 0 from becoming -1.
    const int linha = linhas.isEmpty() ? std::max(0, f.recNo() - 1) : linhas.first();
    if (linhas.isEmpty()) {
        // Selecting the row raises the selection handler, which would choose the creditor there
        // and again below. The flag holds it back for just this call.
        escolhendoFornecedor_ = true; // chosen below, once
        gradeFornecedores_->selectRow(linha);
        escolhendoFornecedor_ = false;
    }
    // A highlighted row was chosen when it was highlighted.
    if (linhas.isEmpty() ||
        f.valueAt(linha, f.fieldIndex(QStringLiteral("CPFCNPJ"))).asString().trimmed() != empenho_.FORNECEDOR)
        escolherFornecedor(linha);
    data_->setFocus();
}

void TFrmEmpenho::escolherFornecedor(int linha)
{
    db::Dataset& f = fornec_->cdsTBFornecAux;
    if (linha < 0 || linha >= f.recordCount())
        return;
    if (f.recNo() != linha + 1)
        f.setRecNo(linha + 1);
    // The fields are read before creditor and type are set. lerCampos takes the type from its
    // list, so called later it would put the former creditor's type back in the row.
    lerCampos();
    const QString doc = f.value(QStringLiteral("CPFCNPJ")).asString().trimmed();
    const bool fisica = f.value(QStringLiteral("TIPOCREDOR")).asString().trimmed() == u"1";
    empenho_.FORNECEDOR = doc;
    empenho_.TPCREDOR = fisica ? 1 : 2;
    estado_.tipoCredorFornecedor = empenho_.TPCREDOR;
    nomeFornecedor_->setText(f.value(QStringLiteral("NOME")).asString().trimmed());
    documento_->setText(documentoFornecedor(doc, fisica));
    aplicarHistoricoProposto(empenho_, historicoProposto(DM().MDatabasePrincipal, ctx_, doc), historicoProposto_);
    estado_.totalSemLicitacao = totalSemLicitacao(DM().MDatabasePrincipal, doc);
    // The creditor's procurements in force are told; the modality is then to be chosen.
    // With a modality still chosen the number list becomes the new creditor's.
    licitacoes_.clear();
    if (!avisarLicitacoesDoFornecedor(DM().MDatabasePrincipal, ctx_, empenho_) && !empenho_.TPLICI.isEmpty() &&
        empenho_.TPLICI != u"09" && !empenho_.UND_GESTORA_LICI.isEmpty())
        licitacoes_ = licitacoesDoEmpenho(DM().MDatabasePrincipal, ctx_, empenho_);
    preencherLicitacoes();
    mostrarLinha();
    // Another creditor: the procurement number is checked again for it.
    if (fornecedorEscolhido_)
        sairNumeroLicitacao();
    // Set at the end, so the first creditor of an entry skips the number check above and a second
    // one goes through it.
    fornecedorEscolhido_ = true;
}

void TFrmEmpenho::sairValor()
{
    // Called for its check alone, and the result is not used: lerCampos passes over text that is
    // no amount, so the refusal has to come from here.
    valor_->valorConferido();
    lerCampos();
    // The rule receives the number of commitments the value is for: three creditors give 3, and
    // with none picked max makes it 1. It is also handed a way to open the decree window without
    // knowing this form.
    const SaidaValor s = sairValorEmpenho(
        DM().MDatabasePrincipal, ctx_, empenho_, estado_, dotacao_,
        [this] { abrirJanela(QStringLiteral("TFrmDecreto")); }, std::max(1, int(credoresMultiplos_.size())));
    mostrarLinha();
    if (s == SaidaValor::Abandona)
        cancelar();
    else if (s == SaidaValor::VoltaAoValor)
        valor_->setFocus();
    else
        paginas_->setCurrentWidget(informacoes_);
}

// Saves the entry and returns the commitment's number, or nullopt when no entry is open or the
// save was refused. After a refusal the entry pages stay as they are for the operator to continue.
std::optional<int> TFrmEmpenho::gravar()
{
    // The save button lies below the tabs and is there while the list is on view too; without the
    // entry page there is nothing to save.
    if (paginas_->indexOf(dotacaoFornecedor_) < 0)
        return std::nullopt;
    valor_->valorConferido();
    lerCampos();
    GravacaoEmpenho g(DM().MDatabasePrincipal, ctx_);
    const bool inclusao = estado_.inclusao;
    std::optional<int> numero;
    if (inclusao) {
        numero = g.gravar(empenho_, estado_);
        // After a refused insertion the balance shown is the one the save worked with, in place of
        // the one from the earlier lookup.
        if (!numero)
            saldo_->setText(g.saldoFicha().format());
    } else if (g.alterar(empenho_, estado_)) {
        numero = empenho_.NEMP;
    }
    if (!numero) {
        // Back to the modality the row had, "09" when none.
        if (empenho_.TPLICI.isEmpty())
            empenho_.TPLICI = QStringLiteral("09");
        modalidade_->setCurrentIndex(empenho_.TPLICI.toInt());
        return std::nullopt;
    }
    // The first creditor's commitment is already saved by now, so a pick of one creditor ends as
    // an ordinary commitment. With three picked, this one and the whole list of three go to
    // GravarMultiplosEmpenhos.
    const bool multiplos = inclusao && credoresMultiplos_.size() > 1;
    if (multiplos)
        empenhosGerados_ = GravarMultiplosEmpenhos(DM().MDatabasePrincipal, empenho_, credoresMultiplos_, ctx_);
    // The steps that may follow a save are handed over as calls, and aposGravarEmpenho decides
    // which of them run. All of this happens before the list is reopened, while the row and the
    // list of creditors are still those of this save.
    aposGravarEmpenho(empenho_, inclusao, multiplos, pagar_->isChecked() && !multiplos,
                      {[this] { abrirJanela(QStringLiteral("TFrmSelecionar")); },
                       [this] { abrirJanela(QStringLiteral("TFrmLiquidacao")); },
                       // A multiple commitment prints the notes of the run it made.
                       [this, numero, multiplos] { imprimirNotas(multiplos ? empenhosGerados_ : QList<int>{*numero}); },
                       [this] {
                           valoresExecucao().TipoLancamentoExecucao = QStringLiteral("1");
                           // The payment window gets its instructions through shared values, so
                           // they are set before it opens. The immediate-payment flag is taken
                           // back once the call returns, so that a later opening does not inherit
                           // it.
                           valoresExecucao().PagamentoImediato = true;
                           abrirJanela(QStringLiteral("TEXECaixaDespesaOrcamentaria"));
                           valoresExecucao().PagamentoImediato = false;
                       }});
    // Each multiple commitment starts from a fresh pick.
    multiplos_->setChecked(false);
    credoresMultiplos_.clear();
    reabrirLista();
    // The position is sought after the reopening, because a commitment just inserted was not among
    // the rows loaded before.
    financeiro_->cdsExibirEmp.locate(QStringLiteral("NEMP"), {db::Value(*numero)});
    mostrarLista();
    (inclusao ? incluir_ : alterar_)->setFocus();
    return numero;
}

bool TFrmEmpenho::excluir()
{
    db::Dataset& lista = financeiro_->cdsExibirEmp;
    if (!lista.active() || lista.isEmpty())
        return false;
    // The number is taken before anything is deleted, and excluirEmpenho works on the database by
    // that number. The rows in memory still include the deleted one until the list is reopened.
    const int numero = lista.value(QStringLiteral("NEMP")).asInt();
    if (!excluirEmpenho(DM().MDatabasePrincipal, numero, ContextoExclusaoEmpenho::atual()))
        return false;
    // The list stands on the commitment that followed the deleted one.
    lista.next();
    // The next number is copied out because reopening replaces the rows. If the deleted commitment
    // was the last one, next() reaches the end, the value stays null and no position is sought.
    const db::Value seguinte = lista.eof() ? db::Value() : lista.value(QStringLiteral("NEMP"));
    reabrirLista();
    if (!seguinte.isNull())
        lista.locate(QStringLiteral("NEMP"), {seguinte});
    return true;
}

void TFrmEmpenho::reabrirLista()
{
    if (loteMultiplo_) {
        // Unmarking with signals on would call filtrarLoteMultiplo(false), which calls this method
        // again, and the list would be opened twice.
        const QSignalBlocker bloqueio(loteMultiplo_);
        loteMultiplo_->setChecked(false);
    }
    abrirListaEmpenhos(financeiro_->cdsExibirEmp, ctx_);
}

// Limits the list to the lot of the current row. Unmarking brings the default list back, and so
// does a row without a lot, after a message; reabrirLista takes the mark off again in that case.
void TFrmEmpenho::filtrarLoteMultiplo(bool marcado)
{
    db::Dataset& lista = financeiro_->cdsExibirEmp;
    if (!marcado) {
        reabrirLista();
        return;
    }
    // The lot is read before the list is opened again, since the opening replaces the row it comes
    // from.
    const db::Value lote =
        lista.active() && !lista.isEmpty() ? lista.value(QStringLiteral("LOTE_MULTIPLO")) : db::Value();
    if (lote.isNull()) {
        ui().info(kMsgSemLoteMultiplo);
        reabrirLista();
        return;
    }
    abrirListaEmpenhos(lista, ctx_, lote.asInt());
}

void TFrmEmpenho::abrirJanela(const QString& nome)
{
    abrirJanelaExecucao(nome, this);
}

// Reads the lookup lists again while keeping the choices that still exist. The sub-element lists
// follow the element and nature of empenho_, so the row must be up to date first. Callers run
// mostrarLinha afterwards, because a key can be selected just when its list already holds it.
void TFrmEmpenho::recarregarListas()
{
    db::Database& banco = DM().MDatabasePrincipal;
    preencher(acoes_, listaAcoesEmpenho(banco));
    preencher(naturezas_, listaNaturezasEmpenho(banco));
    preencher(fontes_, listaFontesEmpenho(banco, ctx().VersaoFonte.toInt()));
    preencher(obras_, listaObrasEmpenho(banco, ctx_.competencia));
    preencher(listaBens_, listaBensEmpenho(banco, ctx_.competencia));
    preencher(convenios_, listaConveniosEmpenho(banco));
    preencher(dividas_, listaDividasEmpenho(banco, ctx_.unidade));
    preencher(orcDemocs_, listaOrcamentoDemocratico(banco));
    preencher(subelementos_, listaSubelementosEmpenho(banco, empenho_.elemento()));
    preencher(subelementosStn_, listaSubelementosStnEmpenho(banco, empenho_.natureza()));
}

// Opens a registry during an entry. What was typed goes into the row first and is shown again at
// the end, and the lists are reloaded in between so that a record added there can be picked at
// once.
void TFrmEmpenho::abrirRegistroLista(const QString& classe)
{
    lerCampos();
    if (!abrirJanelaRegistro(classe, this))
        ui().info(kMsgRotinaIndisponivel);
    recarregarListas();
    mostrarLinha();
}

// Item i must stand for licitacoes_[i], as mostrarLinha takes the description by that index.
// Number 5 of unit 01 reads "5/01 - " and the description, while its key is the number alone, the
// value the row stores.
void TFrmEmpenho::preencherLicitacoes()
{
    const QSignalBlocker bloqueio(listaLicitacoes_);
    listaLicitacoes_->clear();
    for (const LicitacaoDoEmpenho& l : licitacoes_)
        listaLicitacoes_->addItem(l.numero + u'/' + l.unidade + QStringLiteral(" - ") + l.descricao, l.numero);
    listaLicitacoes_->setCurrentIndex(-1);
}

void TFrmEmpenho::sairModalidade()
{
    // The new modality is read into the row before the rule sees it. The procurements listed so
    // far belong to the former modality, so they are dropped before anything is shown.
    lerCampos();
    sairModalidadeLicitacao(ctx_, empenho_);
    licitacoes_.clear();
    preencherLicitacoes();
    // Without procurement there is no unit or number to ask for: the balance returns to zero and a
    // new commitment goes straight to its value.
    if (empenho_.TPLICI == u"09") {
        saldoLicitacao_->setText(Currency().format());
        mostrarLinha();
        if (estado_.inclusao)
            valor_->setFocus();
        return;
    }
    // The unit comes proposed (the operator's): its procurements are listed at once.
    mostrarLinha();
    sairUnidadeLicitacao();
}

void TFrmEmpenho::sairUnidadeLicitacao()
{
    lerCampos();
    // The namespace is written out because this method has the same name as the free function and
    // would hide it.
    const SaidaUnidadeLicitacao r = tavrin::sairUnidadeLicitacao(DM().MDatabasePrincipal, ctx_, empenho_, licitacoes_);
    preencherLicitacoes();
    if (r == SaidaUnidadeLicitacao::SemLicitacao)
        saldoLicitacao_->setText(Currency().format());
    mostrarLinha();
    // A refused unit keeps the cursor. With no procurement a new commitment goes on to its value
    // and a saved one, whose value is disabled, to the modality. Otherwise a new commitment moves
    // to the number and a saved one keeps its focus.
    if (r == SaidaUnidadeLicitacao::Recusada)
        unidadeLici_->setFocus();
    else if (r == SaidaUnidadeLicitacao::SemLicitacao)
        (estado_.inclusao ? static_cast<QWidget*>(valor_) : modalidade_)->setFocus();
    else if (estado_.inclusao)
        numeroLici_->setFocus();
}

void TFrmEmpenho::sairNumeroLicitacao()
{
    lerCampos();
    // Starts at zero and is filled by the rule; it is shown whatever the outcome, so the former
    // number's balance does not remain on screen.
    Currency saldo;
    const SaidaNumeroLicitacao r =
        tavrin::sairNumeroLicitacao(DM().MDatabasePrincipal, ctx_, empenho_, saldo, &estado_);
    saldoLicitacao_->setText(saldo.format());
    // The entry is over, so the method returns before mostrarLinha and the focus change, which
    // would work on pages already taken out.
    if (r == SaidaNumeroLicitacao::Encerra) {
        cancelar();
        return;
    }
    if (r == SaidaNumeroLicitacao::SemLicitacao) {
        licitacoes_.clear();
        preencherLicitacoes();
    }
    mostrarLinha();
    if (r == SaidaNumeroLicitacao::SemLicitacao)
        modalidade_->setFocus();
}

// Reached from the button and from F3. The row is cleared of its procurement and shown before the
// registry opens, so the entry behind it already stands without one.
void TFrmEmpenho::cadastrarLicitacao()
{
    // The commitment starts again without procurement; the number is typed after.
    lerCampos();
    empenho_.TPLICI = QStringLiteral("09");
    empenho_.NUMEROLICI.clear();
    empenho_.UND_GESTORA_LICI.clear();
    licitacoes_.clear();
    preencherLicitacoes();
    saldoLicitacao_->setText(Currency().format());
    mostrarLinha();
    abrirJanelaRegistro(QStringLiteral("TFrmLicitacao"), this);
    // The managing units read again, as the registry may have named another.
    const QSignalBlocker bloqueio(unidadeLici_);
    unidadeLici_->clear();
    for (const OpcaoLista& u : unidadesGestorasComCodigo(DM().MDatabasePrincipal))
        unidadeLici_->addItem(u.rotulo, u.codigo.trimmed());
    // Refilling the units lets Qt select the first one; showing the row again brings the selection
    // back to what the row has.
    mostrarLinha();
}

void TFrmEmpenho::cadastrarFornecedor()
{
    // The registry reports its result in this shared value. It is zeroed first so that a creditor
    // saved earlier is not taken for one saved now.
    CodigoFornecedorGravado() = 0;
    abrirJanelaRegistro(QStringLiteral("TFrmFornecedor"), this);
    // The creditor just saved is listed alone, ready to be chosen; with none
    // saved the list follows the name typed.
    if (CodigoFornecedorGravado() > 0) {
        for (QLineEdit* e : {fornecedorCnpj_, fornecedorCpf_, buscaNome_})
            e->clear();
        buscarFornecedoresPorDocumento(fornec_->cdsTBFornecAux, ctx_,
                                       documentoDoFornecedor(DM().MDatabasePrincipal, CodigoFornecedorGravado()),
                                       false);
    } else {
        buscarFornecedores(fornec_->cdsTBFornecAux, ctx_, buscaNome_->text().trimmed());
    }
}

// The numbers travel in the request and not through the list's current row, so a commitment asked
// for by number or a whole multiple run can be printed as well.
void TFrmEmpenho::imprimirNotas(const QList<int>& nemps)
{
    PedidoDocumento pedido;
    pedido.tipo = 0;
    pedido.empenhos = nemps;
    abrirDocumentoExecucao(QStringLiteral("TFrmPrepararImpressao"), pedido, this);
}

void TFrmEmpenho::keyPressEvent(QKeyEvent* e)
{
    // F2 starts the desktop's calculator, from the list as from an entry.
    if (e->key() == Qt::Key_F2) {
        // The answer is the text of a refusal, empty when the calculator was started. In both
        // cases the key ends here and is not passed to the base window.
        const QString recusa = iniciarCalculadora();
        if (!recusa.isEmpty())
            ui().warning(recusa, kCaptionSistema);
        return;
    }
    // F3 registers a procurement while a commitment is typed.
    if (e->key() == Qt::Key_F3 && paginas_->indexOf(dotacaoFornecedor_) >= 0) {
        cadastrarLicitacao();
        return;
    }
    JanelaModal::keyPressEvent(e);
}

bool TFrmEmpenho::eventFilter(QObject* alvo, QEvent* e)
{
    if (e->type() == QEvent::KeyPress && alvo == codigo_ && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F5) {
        // The lists are read again whatever the pick answered (a chosen
        // code reads them in its lookup).
        if (!escolherCodigo()) {
            lerCampos();
            recarregarListas();
            mostrarLinha();
        }
        // The key counts as handled, so the edit and the base window do not receive it.
        return true;
    }
    // Leaving the history is checked while its page is in the tabs; a loss of focus after the page
    // has been taken out belongs to an entry already closed. The event still goes on below, so the
    // editor gets its own FocusOut.
    if (e->type() == QEvent::FocusOut && alvo == historico_ && paginas_->indexOf(informacoes_) >= 0)
        sairHistoricoEmpenho(historico_->toPlainText());
    return JanelaModal::eventFilter(alvo, e);
}

} // namespace tavrin
