/*
 * Drives a dialog over the works register with two tabs, a read-only list and an edit form, of
 * which one is visible at a time. Including or altering fills the form and records the mode in
 * modo_; saving gathers the controls into a DadosObra, passes it with that mode to gravarObra()
 * and, once accepted, returns to the list at the saved number. The list is never edited in place:
 * listar() queries it again after a save, a delete, an import or a change in the description
 * search. Field checks run as a field is left, while an event filter shows a notice on entering
 * two of the dates. The database is held by reference and must outlive the dialog.
 */
#include "registries/forms/TFrmObras.h"

#include "core/Contexto.h"
#include "core/Interaction.h"
#include "db/Query.h"
#include "kit/forms/CampoRecusado.h"
#include "kit/forms/EditData.h"
#include "kit/forms/EditDinheiro.h"
#include "kit/forms/EditMascara.h"
#include "kit/forms/GradeDataset.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tavrin {

namespace {

// Shared by lerData() and mostrarData(), so what one writes the other reads back. In Qt's notation
// MM is the month; mm would mean minutes.
const QString kFormatoData = QStringLiteral("dd/MM/yyyy");

QPushButton* botaoObra(const QString& texto, const QString& nome, QWidget* pai)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(nome);
    return b;
}

// largura limits the characters typed, not the width on screen. The digits pattern also accepts an
// empty text, and this matters: QLineEdit emits editingFinished only while its validator is
// satisfied, so an empty number still reaches the check connected to that signal.
QLineEdit* editObra(const QString& nome, int largura, QWidget* pai, bool soDigitos = false)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(nome);
    e->setMaxLength(largura);
    if (soDigitos)
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), e));
    return e;
}

// The mask has the same ten positions as kFormatoData, so the text goes to lerData() without
// conversion.
EditMascara* editData(const QString& nome, QWidget* pai)
{
    auto* e = new EditMascara(QStringLiteral("99/99/9999"), pai);
    e->setObjectName(nome);
    return e;
}

// For category, source and situation the stored code is the item's position plus one, so the order
// of itens is part of the data: inserting an entry in the middle would change the meaning of works
// already saved.
QComboBox* combo(const QString& nome, const QStringList& itens, QWidget* pai)
{
    auto* c = new QComboBox(pai);
    c->setObjectName(nome);
    c->addItems(itens);
    return c;
}

// An empty, half-typed or impossible date, such as a 31st of February, gives an invalid QDate and
// no error. The callers hand it on as it is, and the checks of the register decide what to do with
// it.
QDate lerData(const EditMascara* e)
{
    return QDate::fromString(e->text(), kFormatoData);
}
void mostrarData(EditMascara* e, const QDate& d)
{
    // An invalid date is shown as an empty text, which lerData() turns back into an invalid date,
    // so a missing date survives loading and saving.
    e->setText(d.isValid() ? d.toString(kFormatoData) : QString());
}

} // namespace

// The list is opened and titled before the grid is built on it, and the combos are filled before
// the signals are connected, so no handler runs on a half-built form.
TFrmObras::TFrmObras(db::Database& banco, QWidget* parent)
    : JanelaModal(parent), banco_(banco), lista_(QStringLiteral("cdsObras"), &banco, kSqlListaObras)
{
    setObjectName(QStringLiteral("TFrmObras"));
    setWindowTitle(QStringLiteral("Cadastro de Obras ou Serviços de Engenharia"));
    lista_.setReadOnly(true);
    lista_.open();
    // The titles are laid again after each opening, here and in listar(), because the columns
    // belong to the result just opened.
    rotularColunasObras(lista_);
    auto* layout = new QVBoxLayout(this);
    abas_ = new QTabWidget(this);
    layout->addWidget(abas_);

    auto* pLista = new QWidget;
    auto* vl = new QVBoxLayout(pLista);
    auto* buscas = new QHBoxLayout;
    // Takes at most eight digits, the exact length buscarNumero() asks for.
    buscaNumero_ = editObra(QStringLiteral("edPorNumero"), 8, pLista, true);
    auto* buscar = botaoObra(QStringLiteral("Buscar"), QStringLiteral("btnBuscarNumero"), pLista);
    buscaDescricao_ = editObra(QStringLiteral("edPorDescricao"), 50, pLista);
    buscas->addWidget(new QLabel(QStringLiteral("Por Número"), pLista));
    buscas->addWidget(buscaNumero_);
    buscas->addWidget(buscar);
    buscas->addWidget(new QLabel(QStringLiteral("Por Descrição"), pLista));
    buscas->addWidget(buscaDescricao_);
    vl->addLayout(buscas);
    grade_ = new GradeDataset(lista_, pLista);
    grade_->setObjectName(QStringLiteral("DBGrid1"));
    vl->addWidget(grade_);
    auto* bl = new QHBoxLayout;
    auto* incluir = botaoObra(QStringLiteral("&Incluir"), QStringLiteral("btnIncluir"), pLista);
    auto* alterar = botaoObra(QStringLiteral("&Alterar"), QStringLiteral("btnAlterar"), pLista);
    auto* excluir = botaoObra(QStringLiteral("&Excluir"), QStringLiteral("btnExcluir"), pLista);
    importar_ = botaoObra(QStringLiteral("Importar do &TCE"), QStringLiteral("BitBtnImportarTCE"), pLista);
    auto* sair = botaoObra(QStringLiteral("&Sair"), QStringLiteral("btnSair"), pLista);
    for (QPushButton* b : {incluir, alterar, excluir, importar_, sair})
        bl->addWidget(b);
    vl->addLayout(bl);
    // The button is created in either case and only hidden, so botaoImportar() still returns a
    // valid pointer where the import is not available.
    importar_->setVisible(importacaoTCEDisponivel());
    abas_->addTab(pLista, QStringLiteral("Obras"));

    auto* pManut = new QWidget;
    auto* form = new QFormLayout(pManut);
    numero_ = editObra(QStringLiteral("edNumeroObra"), 8, pManut, true);
    cadastro_ = editData(QStringLiteral("edDataCadastro"), pManut);
    descricao_ = editObra(QStringLiteral("edDescricaoObra"), 255, pManut);
    localizacao_ = editObra(QStringLiteral("edLocalizacao"), 150, pManut);
    // These captions also carry the code: dadosDigitados() saves their first two characters, and
    // alterar() turns the saved code into an index. The two agree only if each caption starts with
    // its own place in the list: "03" gives 3 - 1 = 2, the third item.
    tipo_ = combo(QStringLiteral("cbTipo"), tiposObra(), pManut);
    categoria_ = combo(QStringLiteral("cbCategoria"), categoriasObra(), pManut);
    fonte_ = combo(QStringLiteral("cbFonteRecursos"), fontesRecursoObra(), pManut);
    situacao_ = combo(QStringLiteral("cbSituacao"), situacoesObra(), pManut);
    // Month and year, shown MM/AAAA as the mask's slots tell.
    prazo_ = new EditMascara(kMascaraPrazoObra, pManut, u'_');
    prazo_->setObjectName(QStringLiteral("edPrazoConclusao"));
    prazo_->setToolTip(QStringLiteral("Mês e ano da conclusão (MMAAAA)"));
    inicio_ = editData(QStringLiteral("edDataInicio"), pManut);
    // A finalization or receipt date typed wrong is named on leaving and kept to mend.
    final_ = new EditData(pManut);
    final_->setObjectName(QStringLiteral("edDataFinal"));
    recebimento_ = new EditData(pManut);
    recebimento_->setObjectName(QStringLiteral("edDataRecebimento"));
    empAnt_ = new EditDinheiro(pManut);
    pagAnt_ = new EditDinheiro(pManut);
    orcado_ = new EditDinheiro(pManut);
    orcado_->setObjectName(QStringLiteral("edValorOrcado"));
    incorpora_ = combo(QStringLiteral("cbIncorpora"), {QStringLiteral("Sim"), QStringLiteral("Não")}, pManut);
    gerarInfo_ = combo(QStringLiteral("cbGerarInfo"), {QStringLiteral("Sim"), QStringLiteral("Não")}, pManut);
    // Unlike the fixed lists, the account and the managing unit keep their code as item data, so
    // the order of the rows can change without touching what is saved.
    conta_ = new QComboBox(pManut);
    conta_->setObjectName(QStringLiteral("cbContaPCASP"));
    for (const OpcaoLista& c : contasPcaspObras(banco_))
        conta_->addItem(c.rotulo, c.codigo);
    unidade_ = new QComboBox(pManut);
    unidade_->setObjectName(QStringLiteral("cbUnidadeGestora"));
    for (const OpcaoLista& u : unidadesGestorasComCodigo(banco_))
        unidade_->addItem(u.rotulo, u.codigo);
    recibo_ = editObra(QStringLiteral("edReciboTCE"), 9, pManut, true);
    form->addRow(QStringLiteral("Número da Obra"), numero_);
    form->addRow(QStringLiteral("Data de Cadastro"), cadastro_);
    form->addRow(QStringLiteral("Descrição da Obra"), descricao_);
    form->addRow(QStringLiteral("Localização da Obra"), localizacao_);
    form->addRow(QStringLiteral("Tipo"), tipo_);
    form->addRow(QStringLiteral("Categoria"), categoria_);
    form->addRow(QStringLiteral("Fonte de Recursos"), fonte_);
    form->addRow(QStringLiteral("Situação"), situacao_);
    form->addRow(QStringLiteral("Prazo de Conclusão"), prazo_);
    form->addRow(QStringLiteral("Data de Inicio"), inicio_);
    form->addRow(QStringLiteral("Data de Finalização"), final_);
    form->addRow(QStringLiteral("Data de Recebimento"), recebimento_);
    form->addRow(QStringLiteral("Valor Empenhado no exercício Anterior"), empAnt_);
    form->addRow(QStringLiteral("Valor Pago no Exercício Anterior"), pagAnt_);
    form->addRow(QStringLiteral("Valor Orçado da Obra - R$"), orcado_);
    form->addRow(QStringLiteral("Incorpora*"), incorpora_);
    form->addRow(QStringLiteral("Conta Contábil PCASP"), conta_);
    form->addRow(QStringLiteral("Unidade Gestora"), unidade_);
    form->addRow(new QLabel(QStringLiteral("Esta obra/serviço de engenharia está cadastrada ") +
                                QStringLiteral("no sistema GEOPB (TCE-PB), conforme a RN TC-PB ") +
                                QStringLiteral("04/2017, Art. 5º ?"),
                            pManut),
                 gerarInfo_);
    form->addRow(QStringLiteral("Nº Recibo - TCE-RN ("), recibo_);
    auto* bm = new QHBoxLayout;
    auto* gravar = botaoObra(QStringLiteral("&Gravar"), QStringLiteral("btnGravar"), pManut);
    auto* sairManut = botaoObra(QStringLiteral("&Sair"), QStringLiteral("btnSairManutencao"), pManut);
    bm->addWidget(gravar);
    bm->addWidget(sairManut);
    form->addRow(bm);
    abas_->addTab(pManut, QStringLiteral("Manutenção"));
    // Hides the maintenance tab before the dialog is first shown, so it opens on the list.
    mostrarManutencao(false);

    connect(incluir, &QPushButton::clicked, this, &TFrmObras::incluir);
    connect(alterar, &QPushButton::clicked, this, &TFrmObras::alterar);
    connect(excluir, &QPushButton::clicked, this, &TFrmObras::excluir);
    connect(importar_, &QPushButton::clicked, this, &TFrmObras::importarTCE);
    connect(sair, &QPushButton::clicked, this, &QDialog::accept);
    connect(gravar, &QPushButton::clicked, this, &TFrmObras::gravar);
    // Leaving the page only switches tabs. The list is not queried again, since nothing was
    // written.
    paginaDeManutencao(pManut, sairManut, [this] { mostrarManutencao(false); });
    connect(buscar, &QPushButton::clicked, this, &TFrmObras::buscarNumero);
    // There is no button for this search: each change of the text runs the query again.
    connect(buscaDescricao_, &QLineEdit::textChanged, this, &TFrmObras::listar);
    connect(orcado_, &QLineEdit::editingFinished, this, &TFrmObras::aplicarRegraValor);
    connect(numero_, &QLineEdit::editingFinished, this, [this] {
        // While a saved work is altered the number is disabled, and the check meant for a new
        // number must not run against it.
        if (numero_->isEnabled() && !verificarNumeroObra(numero_->text()))
            numero_->setFocus();
    });
    connect(cadastro_, &QLineEdit::editingFinished, this, [this] {
        if (!verificarDataCadastroObra(lerData(cadastro_)))
            cadastro_->setFocus();
    });
    // The finalization and receipt dates belong to finished works only: a
    // notice on entering. A text that is no date is never dropped: EditData
    // names it on leaving and the save refuses it.
    for (EditData* e : {final_, recebimento_})
        e->installEventFilter(this);
    // The start date is checked again when the last field is left, so a
    // work is not saved with a start skipped over.
    for (QLineEdit* e : std::initializer_list<QLineEdit*>{inicio_, recibo_})
        connect(e, &QLineEdit::editingFinished, this, [this] {
            // Tab 1 is the maintenance page. A field can still emit editingFinished while the page
            // is being left; without this test the check would then warn and pull the focus to a
            // page already closed.
            if (abas_->currentIndex() == 1 && !verificarDataInicioObra(lerData(inicio_)))
                inicio_->setFocus();
        });
    // Kept so that gravar() can return the focus to the button that began the edit. The locals
    // have the names of the methods and hide them inside the constructor.
    incluir_ = incluir;
    alterar_ = alterar;
}

// Watches only the two date fields installed in the constructor. The comparison with final_ and
// recebimento_ comes before the static_cast to EditData and is what makes the cast valid, so the
// order of the conditions matters.
bool TFrmObras::eventFilter(QObject* alvo, QEvent* evento)
{
    // Focus coming back when the notice closes is not a new entry, nor the
    // cursor sent back to a date typed wrong.
    if (evento->type() == QEvent::FocusIn && (alvo == final_ || alvo == recebimento_) &&
        static_cast<EditData*>(alvo)->legivel() &&
        static_cast<QFocusEvent*>(evento)->reason() != Qt::ActiveWindowFocusReason &&
        static_cast<QFocusEvent*>(evento)->reason() != Qt::PopupFocusReason) {
        QApplication::beep();
        ui().warning(alvo == final_ ? kMsgAvisoDataFinalizacao : kMsgAvisoDataRecebimento, kCaptionSistema);
    }
    // The event goes on to the base class even after the notice: the warning informs, but does not
    // by itself keep the operator out of the field.
    return JanelaModal::eventFilter(alvo, evento);
}

// Closes the dataset and clears its parameters before changing the SQL, so the description of a
// former search does not linger on the full list, which is queried without one.
void TFrmObras::listar()
{
    lista_.close();
    lista_.clearParams();
    if (buscaDescricao_->text().isEmpty()) {
        lista_.setCommandText(kSqlListaObras);
    } else {
        lista_.setCommandText(kSqlListaObrasPorDescricao);
        // The wildcard is added only at the end, so "PONTE" is sent as "PONTE%", the form in which
        // LIKE matches texts that begin with it.
        lista_.setParam(QStringLiteral("descricao"), buscaDescricao_->text() + QLatin1Char('%'));
    }
    lista_.open();
    rotularColunasObras(lista_);
}

// Moves the cursor within the list as it stands and runs no query: a work left out by the
// description search is reported as not registered.
void TFrmObras::buscarNumero()
{
    if (buscaNumero_->text().size() != 8)
        return;
    if (!lista_.locate(QStringLiteral("NUMERO"), {buscaNumero_->text()}))
        ui().warning(QStringLiteral("Código não cadastrado no Sistema!"), kCaptionSistema);
}

void TFrmObras::mostrarManutencao(bool mostrar)
{
    // The order matters: the wanted tab is made visible, then selected, and only then is the other
    // hidden. Hiding the current one first would leave QTabWidget with no visible page to move to.
    abas_->setTabVisible(mostrar ? 1 : 0, true);
    abas_->setCurrentIndex(mostrar ? 1 : 0);
    abas_->setTabVisible(mostrar ? 0 : 1, false);
}

// Index 0 is "Sim". When the budgeted value makes the answer mandatory it is forced to "Sim" and
// locked; otherwise the combo is released but keeps its answer, so a "Sim" forced earlier stays
// until the operator changes it.
void TFrmObras::aplicarRegraValor()
{
    const bool obrigatorio = geopbObrigatorio(orcado_->valorOuZero());
    if (obrigatorio)
        gerarInfo_->setCurrentIndex(0);
    gerarInfo_->setEnabled(!obrigatorio);
}

void TFrmObras::incluir()
{
    modo_ = ModoCadastro::Incluir;
    buscaNumero_->clear();
    // If a search was typed, clearing it emits textChanged, and listar() brings the full list back
    // behind the form.
    buscaDescricao_->clear();
    for (QLineEdit* e : std::initializer_list<QLineEdit*>{numero_, descricao_, localizacao_, prazo_, recibo_, cadastro_,
                                                          inicio_, final_, recebimento_})
        e->clear();
    for (QComboBox* c : {tipo_, categoria_, fonte_, situacao_})
        c->setCurrentIndex(0);
    incorpora_->setCurrentIndex(1);
    empAnt_->definirValor({});
    pagAnt_->definirValor({});
    orcado_->definirValor({});
    orcado_->setEnabled(true);
    // A new work has no value yet, so the answer starts as "Sim" and locked; aplicarRegraValor()
    // decides again when the budgeted value is left.
    gerarInfo_->setCurrentIndex(0);
    gerarInfo_->setEnabled(false);
    numero_->setEnabled(true);
    mostrarManutencao(true);
    numero_->setFocus();
}

void TFrmObras::alterar()
{
    if (lista_.isEmpty())
        return;
    // The work is read again by its number instead of being copied from the grid. If it has been
    // deleted meanwhile the query is empty, and the method returns before modo_ or any field is
    // touched.
    db::Query q(banco_);
    q.setSql(kSqlObraPorNumero);
    q.bind("numero", lista_.value(QStringLiteral("NUMERO")));
    q.open();
    if (q.isEmpty())
        return;
    modo_ = ModoCadastro::Alterar;
    buscaNumero_->clear();
    numero_->setText(q.field("NUMERO").asString());
    mostrarData(cadastro_, q.field("DTCADASTRO").asDate());
    descricao_->setText(q.field("DESCRICAO").asString());
    localizacao_->setText(q.field("LOCALIZACAO").asString());
    // Stored codes start at 1 and combo indexes at 0. A text that is no number converts to 0 and
    // gives -1, which leaves the combo with no selection.
    tipo_->setCurrentIndex(q.field("TIPO").asString().toInt() - 1);
    categoria_->setCurrentIndex(q.field("CATEGORIA").asString().toInt() - 1);
    fonte_->setCurrentIndex(q.field("FONTEREC").asString().toInt() - 1);
    situacao_->setCurrentIndex(q.field("SITUACAO").asString().toInt() - 1);
    prazo_->definirValor(q.field("PRAZOCONC").asString().trimmed());
    mostrarData(inicio_, q.field("DTINICIO").asDate());
    final_->definirData(q.field("DTFINAL").asDate());
    recebimento_->definirData(q.field("DTRECEB").asDate());
    empAnt_->definirValor(q.field("VLEMPANT").asCurrency());
    pagAnt_->definirValor(q.field("VLPAGANT").asCurrency());
    orcado_->definirValor(q.field("VLORCADO").asCurrency());
    incorpora_->setCurrentIndex(q.field("INCORPORA").asString() == QStringLiteral("S") ? 0 : 1);
    // A stored code missing from the combo makes findData() return -1, so nothing is selected and
    // dadosDigitados() would read an empty code.
    conta_->setCurrentIndex(conta_->findData(q.field("CONTABIL_PCASP").asString()));
    unidade_->setCurrentIndex(unidade_->findData(q.field("UND_GESTORA").asString()));
    // The two yes/no fields default in opposite directions: here anything but "N" shows "Sim",
    // while INCORPORA shows "Não" for anything but "S".
    gerarInfo_->setCurrentIndex(q.field("GERAR_INFO").asString() == QStringLiteral("N") ? 1 : 0);
    recibo_->setText(q.field("RECIBO_TCE").isNull() ? QString() : q.field("RECIBO_TCE").asString());
    // Must come after the budgeted value and the stored answer are loaded, because it reads the
    // first and may overrule the second.
    aplicarRegraValor();
    orcado_->setEnabled(false); // the budgeted value cannot change once saved
    // The number is the key by which the work is found, so it stays fixed while altering.
    numero_->setEnabled(false);
    mostrarManutencao(true);
    prazo_->setFocus();
}

DadosObra TFrmObras::dadosDigitados() const
{
    DadosObra d;
    d.NUMERO = numero_->text();
    d.DTCADASTRO = lerData(cadastro_);
    d.DESCRICAO = descricao_->text();
    d.LOCALIZACAO = localizacao_->text();
    d.TIPO = tipo_->currentText().left(2);
    // The reverse of the loading in alterar(): index 2 is saved as "3". With no selection the
    // index is -1 and the code becomes "0".
    d.CATEGORIA = QString::number(categoria_->currentIndex() + 1);
    d.FONTEREC = QString::number(fonte_->currentIndex() + 1);
    d.SITUACAO = QString::number(situacao_->currentIndex() + 1);
    d.PRAZOCONC = prazo_->valor();
    d.DTINICIO = lerData(inicio_);
    // A text that is no date refuses the save naming the field.
    d.DTFINAL = final_->dataConferida();
    d.DTRECEB = recebimento_->dataConferida();
    d.VLEMPANT = empAnt_->valorConferido();
    d.VLPAGANT = pagAnt_->valorConferido();
    d.VLORCADO = orcado_->valorConferido();
    d.INCORPORA = incorpora_->currentIndex() == 0 ? QStringLiteral("S") : QStringLiteral("N");
    d.CONTABIL_PCASP = conta_->currentData().toString();
    d.UND_GESTORA = unidade_->currentData().toString();
    d.GERAR_INFO = gerarInfo_->currentIndex() == 0 ? QStringLiteral("S") : QStringLiteral("N");
    // An empty receipt leaves the field as DadosObra starts it, instead of saving a zero. The nine
    // digits the edit allows fit in an int.
    if (!recibo_->text().isEmpty())
        d.RECIBO_TCE = recibo_->text().toInt();
    return d;
}

void TFrmObras::gravar()
{
    const DadosObra d = dadosDigitados();
    QString campo;
    if (!gravarObra(banco_, d, modo_, &campo)) {
        // Pairs the label that gravarObra() returns in campo with its control. A newly validated
        // field needs a row here for the focus to reach it.
        const std::pair<const QString&, QWidget*> campos[] = {{kRotuloNumeroObra, numero_},
                                                              {kRotuloDataCadastroObra, cadastro_},
                                                              {kRotuloDescricaoObra, descricao_},
                                                              {kRotuloLocalizacaoObra, localizacao_},
                                                              {kRotuloPrazoObra, prazo_}};
        for (const auto& [rotulo, w] : campos)
            if (rotulo == campo) {
                focarCampoRecusado(w);
                return;
            }
        // Reached when the refusal named none of the fields above. The number can take the focus
        // only in an inclusion; in an alteration it is disabled.
        if (modo_ == ModoCadastro::Incluir)
            numero_->setFocus();
        return;
    }
    mostrarManutencao(false);
    listar();
    // Has to follow listar(), which opens the list anew and loses the position. A work that the
    // current description search leaves out is not found here.
    lista_.locate(QStringLiteral("NUMERO"), {d.NUMERO});
    (modo_ == ModoCadastro::Incluir ? incluir_ : alterar_)->setFocus();
}

void TFrmObras::excluir()
{
    if (lista_.isEmpty())
        return;
    const QString numero = lista_.value(QStringLiteral("NUMERO")).asString();
    // The number was copied beforehand because listar() replaces the rows. If the work was not
    // deleted, the search below puts the cursor back on it.
    excluirObra(banco_, numero);
    listar();
    lista_.locate(QStringLiteral("NUMERO"), {numero});
}

void TFrmObras::importarTCE()
{
    importarObrasTCE(banco_);
    listar();
}

} // namespace tavrin
