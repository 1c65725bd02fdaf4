/*
 * Keeps the settlements of commitments carried over from earlier years: a list page for the active
 * competência and a maintenance page for one record. modo_ steers the window: 0 is no edit, 1 a
 * new record, 2 a change of the list's current row. incluir or alterar opens the page,
 * carregarEmpenho loads the commitment into empenho_, and gravar validates, writes and reloads the
 * list. The checks on leaving a field and those of the save both work on the record lerCampos
 * builds from the fields. Opened for a given commitment, the window goes straight to a new record
 * and closes after the save or the cancel.
 */
#include "treasury/forms/TFrmLiquidacao_RP.h"

#include "core/Mensagens.h"
#include "core/Contexto.h"
#include "core/Funcoes.h"
#include "core/Interaction.h"
#include "kit/forms/EditDinheiro.h"
#include "kit/forms/EditMascara.h"
#include "kit/forms/GradeDataset.h"
#include "kit/forms/SaidaCampo.h"
#include "report/forms/ReportOutput.h"
#include "shell/Bancos.h"
#include "treasury/TQrEmi_LiquidacaoRP.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tavrin {

namespace {

// Drops all but the digits and pads them to seven, so "12/3" becomes "0000123". An empty text
// stays empty instead of turning into a row of zeros.
QString seteDigitos(const QString& texto)
{
    const QString d = SomenteDigitos(texto);
    return d.isEmpty() ? d : CompletarZeros(d.toLongLong(), 7);
}

// Returns the widget with its own type, so it can be created, named and assigned in one
// expression.
template <class T>
T* nomeado(T* w, const char* nome)
{
    w->setObjectName(QString::fromLatin1(nome));
    return w;
}

} // namespace

TFrmLiquidacao_RP::TFrmLiquidacao_RP(int nemp, const QString& ano, QWidget* parent)
    : JanelaModal(parent), banco_(BancoAno()), lista_(QStringLiteral("cdsTBLiquidacaoRP"), &banco_)
{
    setObjectName(QStringLiteral("TFrmLiquidacao_RP"));
    setWindowTitle(QStringLiteral("Cadastro de Liquidação de Restos a Pagar "));
    // A replaceable function, tested for being set before gravar and imprimir call it. The inner
    // function copies the number and year but refers to banco_, so it must not run once this
    // window is gone.
    mostrarNota = [this](int n, const QString& a) {
        db::Database& banco = banco_;
        report::showPreview(
            [&banco, n, a] {
                TQrEmi_LiquidacaoRP guia;
                guia.setRows(consultaLiquidacoesRP(banco, n, a, ctx().TituloEstado));
                return guia.prepare();
            },
            QStringLiteral("Liquidação de Restos a Pagar"), this);
    };

    auto* v = new QVBoxLayout(this);
    paginas_ = new QTabWidget(this);
    v->addWidget(paginas_);

    // List tab.
    auto* abaLista = new QWidget(paginas_);
    auto* vl = new QVBoxLayout(abaLista);
    grade_ = nomeado(new GradeDataset(lista_, abaLista), "DBGrid1");
    vl->addWidget(grade_, 1);
    auto* consulta = new QGroupBox(QStringLiteral(" Consulta "), abaLista);
    auto* hc = new QHBoxLayout(consulta);
    buscaEmpenho_ = nomeado(new QLineEdit(consulta), "edtEmpenho");
    buscaEmpenho_->setMaxLength(7);
    buscaAno_ = nomeado(new QLineEdit(consulta), "edtAno");
    buscaAno_->setMaxLength(4);
    buscaNota_ = nomeado(new QLineEdit(consulta), "edtNotaFiscal");
    buscaNota_->setMaxLength(7);
    auto* btBusca = nomeado(new QPushButton(QStringLiteral("Pesquisar"), consulta), "btnPesquisar");
    hc->addWidget(new QLabel(QStringLiteral("Empenho/Ano"), consulta));
    hc->addWidget(buscaEmpenho_);
    hc->addWidget(buscaAno_);
    hc->addWidget(new QLabel(QStringLiteral("Nota Fiscal"), consulta));
    hc->addWidget(buscaNota_);
    hc->addWidget(btBusca);
    vl->addWidget(consulta);
    auto* operacoes = new QGroupBox(QStringLiteral(" Operações "), abaLista);
    auto* ho = new QHBoxLayout(operacoes);
    btIncluir_ = nomeado(new QPushButton(QStringLiteral("&Incluir"), operacoes), "btnIncluir");
    auto* btAlterar = nomeado(new QPushButton(QStringLiteral("&Alterar"), operacoes), "btnAlterar");
    auto* btExcluir = nomeado(new QPushButton(QStringLiteral("&Excluir"), operacoes), "btnExcluir");
    auto* btSair = nomeado(new QPushButton(QStringLiteral("&Sair"), operacoes), "btnSair");
    auto* btImprimir = nomeado(new QPushButton(QStringLiteral("Imprimir"), operacoes), "btnImprimir");
    for (QPushButton* b : {btIncluir_, btAlterar, btExcluir, btSair, btImprimir})
        ho->addWidget(b);
    vl->addWidget(operacoes);
    paginas_->addTab(abaLista, QStringLiteral("Liquidação de Restos a Pagar"));

    // Maintenance tab.
    auto* abaManutencao = new QWidget(paginas_);
    auto* vm = new QVBoxLayout(abaManutencao);
    auto* titulo = new QLabel(QStringLiteral("LIQUIDAÇÃO DE RESTOS A PAGAR"), abaManutencao);
    titulo->setStyleSheet(QStringLiteral("font-weight: bold"));
    vm->addWidget(titulo);
    auto* infoEmpenho = new QGroupBox(QStringLiteral(" Informações do Empenho "), abaManutencao);
    auto* fe = new QFormLayout(infoEmpenho);
    empenhoRP_ = nomeado(new QLineEdit(infoEmpenho), "edtEmpenhoRP");
    empenhoRP_->setMaxLength(7);
    anoRP_ = nomeado(new QLineEdit(infoEmpenho), "edtAnoRP");
    anoRP_->setMaxLength(4);
    fe->addRow(QStringLiteral("Empenho RP"), empenhoRP_);
    fe->addRow(QStringLiteral("Ano RP"), anoRP_);
    auto rotulo = [&](const QString& legenda, const char* nome) {
        auto* l = nomeado(new QLabel(infoEmpenho), nome);
        fe->addRow(legenda, l);
        return l;
    };
    dataEmpenho_ = rotulo(QStringLiteral("Data do Empenho"), "lbDataEmpenho");
    valorRP_ = rotulo(QStringLiteral("Valor R$"), "lbValorRP");
    programa_ = rotulo(QStringLiteral("Prog. Trabalho"), "lbProgTrabalho");
    fonte_ = rotulo(QStringLiteral("Fonte"), "lbFonte");
    orgao_ = rotulo(QStringLiteral("Orgão"), "lbOrgao");
    favorecido_ = rotulo(QStringLiteral("Favorecido (a)"), "lbFavorecido");
    documento_ = rotulo(QStringLiteral("C.P.F / C.N.P.J"), "lbDocumento");
    saldoLabel_ = rotulo(QStringLiteral("Saldo do Empenho a Liquidar"), "lbSaldo");
    vm->addWidget(infoEmpenho);
    auto* infoLiq = new QGroupBox(QStringLiteral("Informações da Liquidação"), abaManutencao);
    auto* fl = new QFormLayout(infoLiq);
    // Read-only because the parcel is never typed: it comes from novaLiquidacaoRP for a new record
    // and from the list row for a change.
    parcela_ = nomeado(new QLineEdit(infoLiq), "edtParcela");
    parcela_->setReadOnly(true);
    valor_ = nomeado(new EditDinheiro(infoLiq), "edtValor");
    data_ = nomeado(new EditMascara(QStringLiteral("99/99/9999"), infoLiq), "edtData");
    numeroNF_ = nomeado(new QLineEdit(infoLiq), "edtNumeroNF");
    numeroNF_->setMaxLength(15);
    serieNF_ = nomeado(new QLineEdit(infoLiq), "edtSerieNF");
    serieNF_->setMaxLength(12);
    dataNF_ = nomeado(new EditMascara(QStringLiteral("99/99/9999"), infoLiq), "edtDataNF");
    valorNF_ = nomeado(new EditDinheiro(infoLiq), "edtValorNF");
    tipoNF_ = nomeado(new QComboBox(infoLiq), "cbTipoNF");
    chaveNFe_ = nomeado(new QLineEdit(infoLiq), "edtChaveNFe");
    chaveNFe_->setMaxLength(44);
    fl->addRow(QStringLiteral("Parcela*"), parcela_);
    fl->addRow(QStringLiteral("Valor Liquidado*"), valor_);
    fl->addRow(QStringLiteral("Data da Liquidação*"), data_);
    fl->addRow(QStringLiteral("Nº. Nota Fiscal"), numeroNF_);
    fl->addRow(QStringLiteral("Série NF"), serieNF_);
    fl->addRow(QStringLiteral("Data da NF"), dataNF_);
    fl->addRow(QStringLiteral("Valor da Nota Fiscal"), valorNF_);
    fl->addRow(QStringLiteral("Tipo Documento Fiscal*"), tipoNF_);
    fl->addRow(QStringLiteral("Chave NF-e (44 dígitos)"), chaveNFe_);
    vm->addWidget(infoLiq);
    auto* rodape = new QHBoxLayout;
    rodape->addWidget(new QLabel(QStringLiteral("* Informações Obrigatorias"), abaManutencao), 1);
    auto* btGravar = nomeado(new QPushButton(QStringLiteral("&Gravar"), abaManutencao), "btnGravar");
    auto* btCancelar = nomeado(new QPushButton(QStringLiteral("&Cancelar"), abaManutencao), "btnCancelar");
    rodape->addWidget(btGravar);
    rodape->addWidget(btCancelar);
    vm->addLayout(rodape);
    paginas_->addTab(abaManutencao, QStringLiteral("Manutenção"));
    paginaDeManutencao(abaManutencao);

    // The document types of the state's list.
    tipoNF_->addItem(QString(), 0);
    for (const TipoNotaRP& t : tiposNotaRP(banco_, ctx().TituloEstado))
        tipoNF_->addItem(CompletarZeros(t.codigo, 2) + QStringLiteral(" - ") + t.descricao, t.codigo);

    connect(btIncluir_, &QPushButton::clicked, this, &TFrmLiquidacao_RP::incluir);
    connect(btAlterar, &QPushButton::clicked, this, &TFrmLiquidacao_RP::alterar);
    connect(btExcluir, &QPushButton::clicked, this, &TFrmLiquidacao_RP::excluir);
    connect(btSair, &QPushButton::clicked, this, &QDialog::reject);
    connect(btImprimir, &QPushButton::clicked, this, &TFrmLiquidacao_RP::imprimir);
    connect(btBusca, &QPushButton::clicked, this, &TFrmLiquidacao_RP::consultar);
    connect(btGravar, &QPushButton::clicked, this, [this] { gravar(); });
    connect(btCancelar, &QPushButton::clicked, this, &TFrmLiquidacao_RP::cancelar);
    // The search field and the commitment field are padded alike on leaving, so both show a number
    // in the same seven digits.
    connect(buscaEmpenho_, &QLineEdit::editingFinished, this,
            [this] { buscaEmpenho_->setText(seteDigitos(buscaEmpenho_->text())); });
    connect(empenhoRP_, &QLineEdit::editingFinished, this,
            [this] { empenhoRP_->setText(seteDigitos(empenhoRP_->text())); });
    connect(anoRP_, &QLineEdit::editingFinished, this, [this] {
        // Only a new record loads the commitment from here. In a change alterar has already loaded
        // it and the year is disabled.
        if (modo_ == 1)
            carregarEmpenho();
    });
    // The checks of leaving a field run at every leaving (typed, filled by
    // the window or passed by), never on the way to "&Cancelar" nor once the
    // row is saved (the window closing takes the cursor out of its field);
    // the save runs their refusals again for a value whose field was never
    // left.
    auto indoParaCancelar = [this, btCancelar] { return modo_ == 0 || QApplication::focusWidget() == btCancelar; };
    aoSairDoCampo(
        valor_,
        [this] {
            if (modo_ != 1)
                return;
            // The check works on a copy of the fields. When it refuses, the value it leaves in l
            // goes back into the field and the cursor returns there.
            LiquidacaoRP l = lerCampos();
            if (!sairValorLiquidacaoRP(l, saldo_)) {
                valor_->definirValor(l.VALOR);
                valor_->setFocus();
            }
        },
        indoParaCancelar);
    aoSairDoCampo(
        data_,
        [this] {
            // The cursor starts here once the commitment is loaded: an
            // empty date may be passed by, and the save refuses it.
            if (modo_ != 1 || !empenho_ || data_->vazio())
                return;
            const QStringList erros = checarDataLiquidacaoRP(QDate::fromString(data_->text(), u"dd/MM/yyyy"),
                                                             empenho_->DATA, ctx().CompetenciaAtual);
            // Every message is shown before the cursor goes back, so a date that breaks several
            // rules is reported in full at once.
            for (const QString& e : erros)
                ui().error(e);
            if (!erros.isEmpty())
                data_->setFocus();
        },
        indoParaCancelar);
    aoSairDoCampo(
        dataNF_,
        [this] {
            LiquidacaoRP l = lerCampos();
            // Unlike the value and the settlement date, the invoice date is checked in a change as
            // well, as it stays editable there. A refused record with no valid date empties the
            // field, since toString of an invalid QDate is empty.
            if (!sairDataNotaRP(l, ctx().CompetenciaAtual)) {
                dataNF_->setText(l.DATANF.toString(u"dd/MM/yyyy"));
                dataNF_->setFocus();
            }
        },
        indoParaCancelar);
    // The key's issuer against the creditor, on leaving the key or picking
    // the document type.
    auto conferirChave = [this] {
        // Without a commitment there is no creditor to compare the key with, so the check waits
        // until one is loaded.
        if (!empenho_)
            return;
        LiquidacaoRP l = lerCampos();
        const QString m = checarChaveNFeRP(l, empenho_->FORNECEDOR, ctx().TituloEstado);
        if (!m.isEmpty()) {
            ui().error(m);
            chaveNFe_->clear();
        }
    };
    aoSairDoCampo(chaveNFe_, conferirChave, indoParaCancelar);
    // activated fires only on the operator's own choice, so the setCurrentIndex calls in incluir
    // and alterar do not set off this check.
    connect(tipoNF_, &QComboBox::activated, this, conferirChave);

    listar();
    mostrarManutencao(false);
    // incluir empties the fields, so the number and year go in after it: 123 is shown as
    // "0000123". setText does not emit editingFinished, which is why the commitment is loaded by
    // an explicit call. paraEmpenho_ later makes gravar and cancelar close the window instead of
    // returning to the list.
    if (nemp > 0 && ano.size() == 4) {
        paraEmpenho_ = true;
        incluir();
        empenhoRP_->setText(CompletarZeros(nemp, 7));
        anoRP_->setText(ano);
        carregarEmpenho();
    }
}

void TFrmLiquidacao_RP::listar()
{
    abrirListaLiquidacoesRP(lista_, ctx().CompetenciaAtual);
    grade_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
}

// Just one page is enabled at a time, so the list's row cannot be changed while a record is being
// edited.
void TFrmLiquidacao_RP::mostrarManutencao(bool sim)
{
    paginas_->setTabEnabled(0, !sim);
    paginas_->setTabEnabled(1, sim);
    paginas_->setCurrentIndex(sim ? 1 : 0);
}

// Builds the record from the fields without judging it: a date that does not parse becomes an
// invalid QDate, an empty amount becomes zero, and "0000123" becomes 123. CODIGO comes from
// codigo_, which is 0 for a new record.
LiquidacaoRP TFrmLiquidacao_RP::lerCampos() const
{
    LiquidacaoRP l;
    l.CODIGO = codigo_;
    l.PARCELA = parcela_->text().toInt();
    l.EMPENHO = SomenteDigitos(empenhoRP_->text()).toInt();
    l.ANO = anoRP_->text();
    l.VALOR = valor_->valorOuZero();
    l.DATA = QDate::fromString(data_->text(), u"dd/MM/yyyy");
    l.NUMERONF = numeroNF_->text().trimmed();
    l.SERIENF = serieNF_->text().trimmed();
    l.DATANF = QDate::fromString(dataNF_->text(), u"dd/MM/yyyy");
    l.VALOR_NF = valorNF_->valorOuZero();
    l.TIPO_NF = tipoNF_->currentData().toInt();
    l.CHAVE_NFE = chaveNFe_->text().trimmed();
    return l;
}

void TFrmLiquidacao_RP::incluir()
{
    modo_ = 1;
    codigo_ = 0;
    // The previous commitment is dropped so that gravar and the field checks cannot work with it
    // while the new number is still being typed.
    empenho_.reset();
    buscaEmpenho_->clear();
    for (QLineEdit* e : {empenhoRP_, anoRP_, parcela_, numeroNF_, serieNF_, chaveNFe_, static_cast<QLineEdit*>(data_),
                         static_cast<QLineEdit*>(dataNF_)})
        e->clear();
    for (QLabel* l : {dataEmpenho_, valorRP_, programa_, fonte_, orgao_, favorecido_, documento_})
        l->clear();
    valor_->definirValor(Currency());
    valorNF_->definirValor(Currency());
    tipoNF_->setCurrentIndex(0);
    // A change leaves these four fields disabled, so a new record has to open them again.
    for (QWidget* w : std::initializer_list<QWidget*>{empenhoRP_, anoRP_, data_, valor_})
        w->setEnabled(true);
    mostrarManutencao(true);
    empenhoRP_->setFocus();
}

// Looks up the commitment typed in the fields and shows its data, returning false when there is
// none. In a new record it also proposes parcel and value; in a change it leaves those of the list
// row alone, so modo_ must be set before the call.
bool TFrmLiquidacao_RP::carregarEmpenho()
{
    const int nemp = SomenteDigitos(empenhoRP_->text()).toInt();
    const QString ano = anoRP_->text().trimmed();
    // The database is asked only for a positive number and a four-character year; anything else
    // counts as not found. Every call replaces empenho_, so a failed lookup also discards the
    // commitment loaded before.
    empenho_ = nemp > 0 && ano.size() == 4 ? lerEmpenhoRP(banco_, nemp, ano, ctx().GrupoTrabalho) : std::nullopt;
    if (!empenho_) {
        ui().warning(kMsgRPNaoLocalizado, kCaptionSistema);
        empenhoRP_->clear();
        anoRP_->clear();
        return false;
    }
    const EmpenhoRP& e = *empenho_;
    dataEmpenho_->setText(e.DATA.toString(u"dd/MM/yyyy"));
    // The amount shown is the sum of the commitment's two carried-over parts: 100,00 and 50,00
    // appear as one value of 150,00.
    valorRP_->setText((e.VALOR_RP_P + e.VALOR_RP_NP).format());
    programa_->setText(QStringList{e.FUNCAO, e.SUBFUNCAO, e.PROGRAMA, e.ACAO, e.NDESP}.join(QStringLiteral(" - ")));
    fonte_->setText(e.FONTE);
    orgao_->setText(e.ORGAO);
    const FavorecidoRP favorecido = favorecidoRP(banco_, e.FORNECEDOR);
    favorecido_->setText(favorecido.nome);
    documento_->setText(favorecido.documento);
    if (modo_ == 1) {
        const LiquidacaoRP l = novaLiquidacaoRP(banco_, e);
        // The value proposed for the new parcel is kept as the balance, and the check on leaving
        // the value and the validation in gravar both receive it. Typing a smaller value therefore
        // does not alter saldo_.
        saldo_ = l.VALOR;
        parcela_->setText(QString::number(l.PARCELA));
        valor_->definirValor(l.VALOR);
        saldoLabel_->setText(saldo_.format());
        data_->setFocus();
    } else
        saldoLabel_->clear();
    return true;
}

// Fills the page from the list's current row; an empty list does nothing.
void TFrmLiquidacao_RP::alterar()
{
    if (lista_.isEmpty())
        return;
    modo_ = 2;
    buscaEmpenho_->clear();
    codigo_ = lista_.value(QStringLiteral("CODIGO")).asInt();
    empenhoRP_->setText(CompletarZeros(lista_.value(QStringLiteral("EMPENHO")).asInteger(), 7));
    anoRP_->setText(lista_.value(QStringLiteral("ANO")).asString().trimmed());
    parcela_->setText(lista_.value(QStringLiteral("PARCELA")).asString());
    valor_->definirValor(lista_.value(QStringLiteral("VALOR")).asCurrency());
    data_->setText(lista_.value(QStringLiteral("DATA")).asDate().toString(u"dd/MM/yyyy"));
    numeroNF_->setText(lista_.value(QStringLiteral("NUMERONF")).asString().trimmed());
    serieNF_->setText(lista_.value(QStringLiteral("SERIENF")).asString().trimmed());
    dataNF_->setText(lista_.value(QStringLiteral("DATANF")).asDate().toString(u"dd/MM/yyyy"));
    valorNF_->definirValor(lista_.value(QStringLiteral("VALOR_NF")).asCurrency());
    // findData gives -1 for a type missing from the state's list, and max turns that into 0, the
    // blank entry.
    tipoNF_->setCurrentIndex(std::max(0, tipoNF_->findData(lista_.value(QStringLiteral("TIPO_NF")).asInt())));
    chaveNFe_->setText(lista_.value(QStringLiteral("CHAVE_NFE")).asString().trimmed());
    // The result is not needed here: if the commitment is not found, empenho_ stays empty and
    // gravar refuses to save.
    carregarEmpenho();
    // Commitment, year, date and value stay fixed in a change; the operator edits only the invoice
    // data, so the cursor starts at its number.
    for (QWidget* w : std::initializer_list<QWidget*>{empenhoRP_, anoRP_, data_, valor_})
        w->setEnabled(false);
    mostrarManutencao(true);
    numeroNF_->setFocus();
}

// Returns true only once the record is written. A refusal or a "no" to the confirmation leaves the
// page open with modo_ and the fields intact, so the operator can correct and try again.
bool TFrmLiquidacao_RP::gravar()
{
    // A commitment number or year changed after the commitment was loaded,
    // the year not left since: the fields' commitment is loaded as leaving
    // the year loads it, and nothing is written, so the operator sees its
    // parcel and balance before saving on it.
    const int nemp = SomenteDigitos(empenhoRP_->text()).toInt();
    const QString ano = anoRP_->text().trimmed();
    // With 0000123 of 2022 loaded and the number changed to 0000124, NEMP differs and the new
    // commitment is loaded instead of saved. With both fields empty the test fails and the warning
    // below answers.
    if (modo_ == 1 && (nemp > 0 || !ano.isEmpty()) && (!empenho_ || empenho_->NEMP != nemp || empenho_->ANO != ano)) {
        carregarEmpenho();
        return false;
    }
    if (!empenho_) {
        ui().warning(kMsgInformacoesInvalidas, kCaptionSistema);
        return false;
    }
    valor_->valorConferido();
    valorNF_->valorConferido();
    LiquidacaoRP l = lerCampos();
    if (!validarLiquidacaoRP(banco_, l, *empenho_, modo_ == 1, saldo_, ctx().CompetenciaAtual))
        return false;
    if (!ui().question(kCaptionSistema, kMsgConfirmarGravacao))
        return false;
    if (!gravarLiquidacaoRP(banco_, l, *empenho_, modo_ == 1))
        return false;
    // Remembered before modo_ is reset, as the choice of focus at the end still depends on it.
    const bool inclusao = modo_ == 1;
    // Set before the questions and the page change, which move the focus: at 0 indoParaCancelar
    // holds and the field checks stay silent.
    modo_ = 0;
    listar();
    // The reload loses the place in the list, so the saved row is sought by code. A new record
    // left lerCampos with code 0, so finding it relies on gravarLiquidacaoRP setting l.CODIGO.
    lista_.locate(QStringLiteral("CODIGO"), {l.CODIGO});
    if (ui().question(kCaptionSistema, kMsgImprimirGuiaLiquidacao) && mostrarNota)
        mostrarNota(l.EMPENHO, l.ANO);
    if (paraEmpenho_) {
        accept();
        return true;
    }
    mostrarManutencao(false);
    // Leaves the cursor ready for the next inclusion, while a change does not move it.
    if (inclusao)
        btIncluir_->setFocus();
    return true;
}

void TFrmLiquidacao_RP::cancelar()
{
    // Comes first so that leaving the current field, as the page or window closes, runs no check
    // on the abandoned values.
    modo_ = 0;
    if (paraEmpenho_) {
        reject();
        return;
    }
    mostrarManutencao(false);
}

void TFrmLiquidacao_RP::excluir()
{
    if (lista_.isEmpty())
        return;
    // The list is read again only when the removal reports success; otherwise it keeps its rows
    // and its position.
    if (excluirLiquidacaoRP(banco_, lista_.value(QStringLiteral("CODIGO")).asInt(), ctx().DataSessao,
                            ctx().GrupoTrabalho))
        listar();
}

// The guide is requested by commitment and year and not by the row's code, so rows of two parcels
// of one commitment make the same request.
void TFrmLiquidacao_RP::imprimir()
{
    if (lista_.isEmpty() || !mostrarNota)
        return;
    // Both values are copied before the preview, so the search afterwards does not depend on where
    // the list then stands.
    const int nemp = lista_.value(QStringLiteral("EMPENHO")).asInt();
    const QString ano = lista_.value(QStringLiteral("ANO")).asString().trimmed();
    mostrarNota(nemp, ano);
    lista_.locate(QStringLiteral("EMPENHO;ANO"), {nemp, ano});
}

// Searches only the rows already in the list. Commitment and year together take precedence and the
// invoice number is then ignored; with just one of them filled the search falls to the invoice,
// and with nothing usable it ends without a message.
void TFrmLiquidacao_RP::consultar()
{
    const QString nemp = SomenteDigitos(buscaEmpenho_->text());
    const QString ano = buscaAno_->text().trimmed();
    if (!nemp.isEmpty() && !ano.isEmpty()) {
        // The number is compared as an integer, so the padded "0000123" finds commitment 123. A
        // hit just moves the list to that row.
        if (!lista_.locate(QStringLiteral("EMPENHO;ANO"), {nemp.toInt(), ano}))
            ui().warning(
                QStringLiteral("Liquidação de RP não cadastrada no Sistema, ou não pertence a esta competência!"),
                kCaptionSistema);
        return;
    }
    const QString nota = buscaNota_->text().trimmed();
    if (!nota.isEmpty() && !lista_.locate(QStringLiteral("NUMERONF"), {nota}))
        ui().warning(QStringLiteral("Nota Fiscal não localizada nesta competência!"), kCaptionSistema);
}

} // namespace tavrin
