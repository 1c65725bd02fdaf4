/*
 * Runs a two-page window over commitment annulments: page 0 lists them, page 1 holds the one being
 * typed. The constructor builds both pages and wires every signal. incluir and alterar load a_ and
 * open page 1, escolherEmpenho ties a_ to a commitment in e_ and its balances in saldos_, and
 * gravar stores it and returns to the list. Widgets and a_ are kept in step by lerCampos (widgets
 * to a_) and mostrarCampos (a_ to widgets), so whoever calls one must know which side is current.
 * inclusao_ tells a new annulment from an altered one, and numeroBusca_ keeps the number search in
 * force across reloads.
 */
#include "execution/forms/TFrmEstornoEmpenho.h"
#include "execution/Gravacao.h"

#include "core/Contexto.h"
#include "core/Funcoes.h"
#include "core/Interaction.h"
#include "execution/ConsultasEmpenho.h"
#include "execution/Liquidacao.h"
#include "execution/TdmFinanceiro.h"
#include "execution/forms/PaginasLancamento.h"
#include "execution/forms/TTelaExecucao.h"
#include "kit/Mascaras.h"
#include "kit/forms/EditCodigo.h"
#include "kit/forms/EditDinheiro.h"
#include "kit/forms/EditMascara.h"
#include "kit/forms/EditTexto.h"
#include "kit/forms/GradeDataset.h"
#include "shell/Bancos.h"
#include "registries/CadastroFornecedor.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tavrin {

namespace {

// Radio buttons with the same parent exclude one another, so the parent passed here decides the
// group. Each pair gets its own group box; giving two pairs the same one would leave a single
// choice among four.
QRadioButton* radio(const char* texto, const char* nome, QWidget* pai)
{
    auto* r = new QRadioButton(QString::fromUtf8(texto), pai);
    r->setObjectName(QString::fromLatin1(nome));
    return r;
}

} // namespace

TFrmEstornoEmpenho::TFrmEstornoEmpenho(QWidget* parent)
    : JanelaModal(parent),
      banco_(BancoAno()),
      c_(ContextoAnulacao::atual()),
      financeiro_(TdmFinanceiro::criar()),
      lista_(financeiro_->cdsExibirEstornoEmp)
{
    setObjectName(QStringLiteral("TFrmEstornoEmpenho"));
    setWindowTitle(kCaptionAnulacao);
    // c_ took its copy of the context in the initializer list, before this date was read from the
    // database. The date therefore goes to both the shared context and c_; without the second
    // assignment alterar and the date check would work with the earlier one.
    ctx().DataEnvioTCE = lerDataEnvioTCE(banco_, ctx().UnidadeGestora);
    c_.dataEnvioTCE = ctx().DataEnvioTCE;
    abrirListaAnulacoes(lista_, c_);
    // Public and replaceable after construction. The print button and gravar both call it without
    // testing it, so a replacement must not be empty: calling an empty std::function throws.
    imprimirAnulacao = [this](int codigo) {
        PedidoDocumento pedido;
        pedido.tipo = 2;
        pedido.anulacao = codigo;
        abrirDocumentoExecucao(QStringLiteral("TFrmPrepararImpressao"), pedido, this);
    };

    paginas_ = new QTabWidget(this);
    auto* listaPagina = new QWidget;
    auto* ll = new QVBoxLayout(listaPagina);
    auto* topo = new QHBoxLayout;
    auto* consulta = new QGroupBox(QStringLiteral(" Consulta "), listaPagina);
    auto* lc = new QHBoxLayout(consulta);
    busca_ = new EditCodigo(7, consulta);
    busca_->setObjectName(QStringLiteral("EditBusca"));
    auto* buscar = botao("Consultar", "BitBtn1", consulta);
    todos_ = new QCheckBox(QStringLiteral("Selecionar todos os Estornos"), consulta);
    todos_->setObjectName(QStringLiteral("CheckBox1"));
    lc->addWidget(busca_);
    lc->addWidget(buscar);
    lc->addWidget(todos_);
    auto* filtro = new QGroupBox(QStringLiteral(" Filtrar por Fornecedor "), listaPagina);
    auto* lf = new QHBoxLayout(filtro);
    filtroNome_ = new EditTexto(EditTexto::Caixa::Maiuscula, filtro);
    filtroNome_->setObjectName(QStringLiteral("MaskEdit4"));
    filtroDocumento_ = new EditCodigo(14, filtro);
    filtroDocumento_->setObjectName(QStringLiteral("MaskEdit5"));
    cpf_ = radio("CPF", "RadioButton1", filtro);
    auto* cnpj = radio("CNPJ", "RadioButton2", filtro);
    // CNPJ starts checked and only cpf_ is kept as a member, because the document filter reads
    // "not CPF" as CNPJ.
    cnpj->setChecked(true);
    lf->addWidget(new QLabel(QStringLiteral("Nome"), filtro));
    lf->addWidget(filtroNome_);
    lf->addWidget(cpf_);
    lf->addWidget(cnpj);
    lf->addWidget(filtroDocumento_);
    topo->addWidget(consulta);
    topo->addWidget(filtro, 1);
    ll->addLayout(topo);
    grade_ = new GradeDataset(lista_, listaPagina);
    grade_->setObjectName(QStringLiteral("DBGrid1"));
    ll->addWidget(grade_, 1);
    const BotoesLista botoes = botoesLista(ll, listaPagina, "BitBtn3", "BitBtn4", "BitBtn6", "BitBtn2", "BitBtn7");
    incluir_ = botoes.incluir;
    auto *alterar = botoes.alterar, *excluir = botoes.excluir, *imprimir = botoes.imprimir, *sair = botoes.sair;

    auto* manutencao = new QWidget;
    auto* lm = new QVBoxLayout(manutencao);
    const QuadroEmpenho quadro = quadroEmpenho(manutencao, "DBEdit1", QStringLiteral("Valor Empenhado R$"));
    empenho_ = quadro.empenho;
    dataEmpenho_ = quadro.data;
    valorEmpenho_ = quadro.valor;
    programa_ = quadro.programa;
    fonte_ = quadro.fonte;
    orgao_ = quadro.orgao;
    favorecido_ = quadro.favorecido;
    saldoPagar_ = new QLabel(quadro.grupo);
    saldoPagar_->setObjectName(QStringLiteral("lbSaldoPagar"));
    saldoLiquidar_ = new QLabel(quadro.grupo);
    saldoLiquidar_->setObjectName(QStringLiteral("lbSaldoLiquidar"));
    quadro.linhas->addRow(QStringLiteral("Saldo a Pagar R$"), saldoPagar_);
    quadro.linhas->addRow(QStringLiteral("Saldo a Liquidar R$"), saldoLiquidar_);
    lm->addWidget(quadro.grupo);
    auto* form = new QFormLayout;
    data_ = new EditMascara(kMascaraData, manutencao);
    data_->setObjectName(QStringLiteral("DBEdit2"));
    valor_ = new EditDinheiro(manutencao);
    valor_->setObjectName(QStringLiteral("DBEdit3"));
    motivo_ = new QPlainTextEdit(manutencao);
    motivo_->setObjectName(QStringLiteral("DBMemo1"));
    auto* liquidado = new QGroupBox(QStringLiteral("Empenho Liquidado "), manutencao);
    liquidado->setObjectName(QStringLiteral("DBRadioGroup1"));
    auto* lq = new QHBoxLayout(liquidado);
    liquidadoSim_ = radio("Sim ", "rbLiquidadoSim", liquidado);
    liquidadoNao_ = radio("Não", "rbLiquidadoNao", liquidado);
    lq->addWidget(liquidadoSim_);
    lq->addWidget(liquidadoNao_);
    auto* tipo = new QGroupBox(QStringLiteral("Tipo do Motivo"), manutencao);
    auto* lt = new QHBoxLayout(tipo);
    tipoInsuficiencia_ = radio("1 - Insuficiência Financeira", "rbTipo1", tipo);
    tipoOutros_ = radio("9 - Outros Motivos", "rbTipo9", tipo);
    lt->addWidget(tipoInsuficiencia_);
    lt->addWidget(tipoOutros_);
    form->addRow(QStringLiteral("Data da Anulação"), data_);
    form->addRow(QStringLiteral("Valor da Anulação R$"), valor_);
    form->addRow(liquidado);
    form->addRow(tipo);
    form->addRow(QStringLiteral("Motivo da Anulação"), motivo_);
    lm->addLayout(form);
    const BotoesManutencao bm = botoesManutencao(lm, manutencao, "&Sair");
    auto *gravar = bm.gravar, *sairManut = bm.sair;

    montarPaginas(this, paginas_, listaPagina, QStringLiteral("Empenhos Anulados"), manutencao);
    resize(860, 640);

    connect(incluir_, &QPushButton::clicked, this, &TFrmEstornoEmpenho::incluir);
    connect(alterar, &QPushButton::clicked, this, &TFrmEstornoEmpenho::alterar);
    connect(excluir, &QPushButton::clicked, this, [this] {
        // The tests run left to right: CODIGO is read only from an open list with a row, and the
        // list is touched only after the deletion succeeded.
        if (!lista_.active() || lista_.isEmpty() ||
            !excluirAnulacao(banco_, lista_.value(QStringLiteral("CODIGO")).asInt(), c_))
            return;
        // The list then stands on the annulment that followed the deleted one.
        lista_.next();
        // The key of the next row has to be taken before the list is reopened, which loses the
        // position. With rows 10, 11 and 12, deleting 11 remembers 12 and returns to it; deleting
        // 12 reaches the end, leaves a null value and skips the locate.
        const db::Value seguinte = lista_.eof() ? db::Value() : lista_.value(QStringLiteral("CODIGO"));
        abrirListaAnulacoes(lista_, c_, numeroBusca_);
        if (!seguinte.isNull())
            lista_.locate(QStringLiteral("CODIGO"), {seguinte});
    });
    connect(imprimir, &QPushButton::clicked, this, [this] {
        if (lista_.active() && !lista_.isEmpty())
            imprimirAnulacao(lista_.value(QStringLiteral("CODIGO")).asInt());
    });
    connect(sair, &QPushButton::clicked, this, &QDialog::reject);
    connect(buscar, &QPushButton::clicked, this, [this] {
        numeroBusca_ = busca_->text().trimmed().toInt();
        // Unchecking fires toggled, but that handler acts on a checked box alone, so the list is
        // opened once, by the call below.
        todos_->setChecked(false);
        recarregar();
    });
    connect(todos_, &QCheckBox::toggled, this, [this](bool marcado) {
        if (marcado) {
            numeroBusca_ = 0;
            recarregar();
        }
    });
    // Both creditor filters pass 0 as the number and leave numeroBusca_ untouched. They aren't
    // remembered either: recarregar reopens by numeroBusca_ alone.
    connect(filtroNome_, &QLineEdit::textEdited, this,
            [this] { abrirListaAnulacoes(lista_, c_, 0, FiltroCredor::Nome, filtroNome_->text()); });
    connect(filtroDocumento_, &QLineEdit::textEdited, this, [this] {
        const QString d = filtroDocumento_->text().trimmed();
        // An emptied document box drops the filter and goes back to the number search, if one was
        // in force.
        if (d.isEmpty())
            recarregar();
        else
            abrirListaAnulacoes(lista_, c_, 0, cpf_->isChecked() ? FiltroCredor::Cpf : FiltroCredor::Cnpj, d);
    });
    connect(empenho_, &QLineEdit::editingFinished, this, [this] {
        // QLineEdit emits editingFinished on Enter and again when focus leaves. The modified flag,
        // set by typing and not by setText, lets one edit choose the commitment once, and it is
        // cleared first because escolherEmpenho itself moves the focus.
        if (empenho_->isModified()) {
            empenho_->setModified(false);
            escolherEmpenho();
        }
    });
    connect(data_, &QLineEdit::editingFinished, this, [this] {
        // The field is disabled while an annulment is being altered, and its stored date is not
        // checked again.
        if (!data_->isModified() || !data_->isEnabled())
            return;
        data_->setModified(false);
        // Text that is no full date becomes an invalid QDate, and so does the commitment date
        // while none is chosen; sairDataAnulacao has to cope with both.
        if (!sairDataAnulacao(QDate::fromString(data_->text(), kFormatoData), e_ ? e_->DATA : QDate(), c_))
            data_->setFocus();
    });
    connect(valor_, &QLineEdit::editingFinished, this, [this] {
        // The value is weighed against saldos_, which belongs to the commitment in e_, so there is
        // nothing to compare before one is chosen.
        if (!inclusao_ || !e_)
            return;
        a_.VALOR = valor_->valorOuZero();
        if (!sairValorAnulacao(a_, saldos_)) {
            // The field is refilled from a_ and not from what was typed, so the operator sees the
            // value as the check left it.
            valor_->definirValor(a_.VALOR);
            valor_->setFocus();
        }
    });
    connect(gravar, &QPushButton::clicked, this, &TFrmEstornoEmpenho::gravar);
    paginaDeManutencao(manutencao, sairManut, [this] {
        recarregar();
        mostrarLista();
    });
    mostrarLista();
}

TFrmEstornoEmpenho::~TFrmEstornoEmpenho()
{
    // grade_ was built over lista_, so the pages go before the list's command text and parameters
    // are reset. Left to the base class, the grid would outlive that reset.
    delete paginas_;
    lista_.restoreDefaultCommandText();
    lista_.clearParams();
}

void TFrmEstornoEmpenho::recarregar()
{
    // The current key is saved before reopening, so the cursor can return to the same annulment if
    // the new result still has it. An empty or closed list gives a null key and no locate.
    const db::Value codigo =
        lista_.active() && !lista_.isEmpty() ? lista_.value(QStringLiteral("CODIGO")) : db::Value();
    abrirListaAnulacoes(lista_, c_, numeroBusca_);
    if (!codigo.isNull())
        lista_.locate(QStringLiteral("CODIGO"), {codigo});
}

void TFrmEstornoEmpenho::mostrarLista()
{
    mostrarSoPagina(paginas_, 0);
}

void TFrmEstornoEmpenho::mostrarManutencao()
{
    mostrarSoPagina(paginas_, 1);
}

void TFrmEstornoEmpenho::incluir()
{
    // The record, commitment and balances are reset together, before mostrarCampos, so nothing of
    // the previous annulment reaches the new one. With e_ empty, leaving the value field does
    // nothing until a commitment is chosen.
    inclusao_ = true;
    a_ = AnulacaoEmpenho();
    e_.reset();
    saldos_ = SaldosAnulacao();
    busca_->clear();
    mostrarCampos();
    // These may still be disabled: the first three by alterar, the two radio buttons by a payroll
    // commitment.
    for (QWidget* w : std::initializer_list<QWidget*>{empenho_, data_, valor_, liquidadoSim_, liquidadoNao_})
        w->setEnabled(true);
    mostrarManutencao();
    empenho_->setFocus();
}

void TFrmEstornoEmpenho::alterar()
{
    if (!lista_.active() || lista_.isEmpty())
        return;
    // The annulment is read again from the database by its key instead of being taken from the
    // grid row; if it can't be read, the window stays on the list.
    const auto a = lerAnulacao(banco_, lista_.value(QStringLiteral("CODIGO")).asInt());
    if (!a)
        return;
    // A blank or unreadable sending date is invalid and blocks nothing. Otherwise the sending day
    // itself counts as sent: with 31 March sent, an annulment of 31 March is refused and one of 1
    // April opens.
    const QDate envio = QDate::fromString(c_.dataEnvioTCE.trimmed(), kFormatoData);
    if (envio.isValid() && a->DATA <= envio) {
        ui().warning(kMsgJaEnviadoTCE, kCaptionSistema);
        return;
    }
    inclusao_ = false;
    a_ = *a;
    busca_->clear();
    // The fields must show the loaded record before escolherEmpenho runs, since that method starts
    // by reading them back into a_. In the other order, leftovers on the page would overwrite the
    // record.
    mostrarCampos();
    escolherEmpenho();
    // Done after escolherEmpenho, which puts the focus on the date. The number, date and value
    // stay fixed from here on, and the cursor ends on the reason.
    for (QWidget* w : std::initializer_list<QWidget*>{empenho_, data_, valor_})
        w->setEnabled(false);
    mostrarManutencao();
    motivo_->setFocus();
}

void TFrmEstornoEmpenho::escolherEmpenho()
{
    // What was typed so far is taken into a_ first, because mostrarCampos rewrites every field
    // from a_ at the end and would otherwise wipe it.
    lerCampos();
    e_ = escolherEmpenhoAnulacao(banco_, a_, inclusao_, c_, saldos_);
    const bool achado = e_.has_value();
    dataEmpenho_->setText(achado ? e_->DATA.toString(kFormatoData) : QString());
    valorEmpenho_->setText(achado ? e_->VALOR.format(u"#,##0.00") : QString());
    programa_->setText(achado ? programaTrabalho(*e_) : QString());
    fonte_->setText(achado ? e_->FONTE : QString());
    // The organ and both balances come from a_ and saldos_ rather than from e_, so they are
    // written whether or not a commitment was found.
    orgao_->setText(a_.ORGAO);
    favorecido_->setText(achado ? nomeDoFornecedor(banco_, e_->FORNECEDOR).trimmed() : QString());
    saldoPagar_->setText(saldos_.aPagar.format(u"#,##0.00"));
    saldoLiquidar_->setText(saldos_.aLiquidar.format(u"#,##0.00"));
    // A payroll commitment is annulled as liquidated, the choice locked.
    const bool folha = achado && anulacaoDeFolha(*e_);
    // Enabled again for other commitments, so the lock doesn't outlast the payroll one that caused
    // it.
    liquidadoSim_->setEnabled(!folha);
    liquidadoNao_->setEnabled(!folha);
    mostrarCampos();
    if (achado)
        data_->setFocus();
}

void TFrmEstornoEmpenho::lerCampos()
{
    a_.EMPENHO = empenho_->text().trimmed().toInt();
    a_.DATA = QDate::fromString(data_->text(), kFormatoData);
    a_.VALOR = valor_->valorOuZero();
    // The reason is cut to its first 120 characters; the editor itself sets no such limit here.
    a_.MOTIVO = motivo_->toPlainText().left(120);
    a_.LIQUIDADO = liquidadoSim_->isChecked() ? QStringLiteral("S") : QStringLiteral("N");
    // The types are 1 and 9 alone, and anything but a checked first button counts as 9.
    a_.TIPO_MOTIVO = tipoInsuficiencia_->isChecked() ? 1 : 9;
}

void TFrmEstornoEmpenho::mostrarCampos()
{
    // Filling with setText emits neither textEdited nor editingFinished, so showing a record runs
    // none of the field checks. A number of 0 shows as blank, which lerCampos reads back as 0.
    empenho_->setText(a_.EMPENHO > 0 ? CompletarZeros(a_.EMPENHO, 7) : QString());
    data_->setText(a_.DATA.isValid() ? a_.DATA.toString(kFormatoData) : QString());
    valor_->definirValor(a_.VALOR);
    motivo_->setPlainText(a_.MOTIVO);
    (a_.LIQUIDADO == u"S" ? liquidadoSim_ : liquidadoNao_)->setChecked(true);
    (a_.TIPO_MOTIVO == 1 ? tipoInsuficiencia_ : tipoOutros_)->setChecked(true);
}

void TFrmEstornoEmpenho::gravar()
{
    valor_->valorConferido();
    lerCampos();
    const bool inclusao = inclusao_;
    if (!gravarAnulacao(banco_, a_, inclusao_, c_)) {
        // The value as the save left it (capped when another workstation
        // took the balance meanwhile), with the balances as they are now.
        valor_->definirValor(a_.VALOR);
        // Balances are refreshed for a new annulment only; when altering, the value is locked and
        // isn't weighed again.
        if (inclusao && e_) {
            saldos_ = saldosAnulacao(banco_, a_.EMPENHO);
            saldoPagar_->setText(saldos_.aPagar.format(u"#,##0.00"));
            saldoLiquidar_->setText(saldos_.aLiquidar.format(u"#,##0.00"));
        }
        return;
    }
    imprimirAnulacao(a_.CODIGO);
    // The number search is dropped so that it can't hide the annulment just saved.
    numeroBusca_ = 0;
    abrirListaAnulacoes(lista_, c_);
    mostrarLista();
    if (inclusao) {
        lista_.last();
        incluir_->setFocus();
    }
}

} // namespace tavrin
