/*
 * Runs a two-page window that reverses liquidated parcels: page 0 lists the reversals, page 1
 * edits one. For a new reversal the operator types commitment and parcel, and leaving the parcel
 * field fills e_, saldo_ and dataParcela_, against which the date and value are then checked.
 * gravar reads the fields, validates, asks for confirmation, stores, and offers to print the
 * voucher through emitirGuia. When altering, the reason alone can be edited. e_ is the record
 * behind the fields, and lerCampos and mostrarCampos move it from and to them.
 */
#include "execution/forms/TFrmEstornoLiquidacao.h"
#include "execution/Gravacao.h"

#include "core/Contexto.h"
#include "core/Funcoes.h"
#include "core/Interaction.h"
#include "execution/EstornoLiquidacao.h"
#include "execution/TQrEmi_EstornoLiquidacao.h"
#include "execution/TdmFinanceiro.h"
#include "execution/forms/PaginasLancamento.h"
#include "kit/Mascaras.h"
#include "kit/forms/EditCodigo.h"
#include "kit/forms/EditDinheiro.h"
#include "kit/forms/EditMascara.h"
#include "kit/forms/GradeDataset.h"
#include "report/forms/ReportOutput.h"
#include "shell/Bancos.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tavrin {

// The window's c_ and e_ are references into this object. The class declares d_ before them, so it
// exists when they are bound and is destroyed after them; keep that order. The destructor has to
// be defined where this struct is complete, because unique_ptr deletes it there.
struct TFrmEstornoLiquidacao::Dados {
    ContextoLiquidacao c = ContextoLiquidacao::atual();
    EstornoLiquidacao e;
};

TFrmEstornoLiquidacao::TFrmEstornoLiquidacao(QWidget* parent)
    : JanelaModal(parent),
      d_(std::make_unique<Dados>()),
      banco_(BancoAno()),
      c_(d_->c),
      financeiro_(TdmFinanceiro::criar()),
      lista_(financeiro_->cdsTBEstornoLiqAux),
      e_(d_->e)
{
    setObjectName(QStringLiteral("TFrmEstornoLiquidacao"));
    setWindowTitle(kCaptionEstornoLiquidacao);
    // The sending date is read with the unit from c_ and then written back to c_, since the checks
    // of this window look there and not in the shared context.
    ctx().DataEnvioTCE = lerDataEnvioTCE(banco_, c_.unidadeGestora);
    c_.dataEnvioTCE = ctx().DataEnvioTCE;
    abrirListaEstornosLiquidacao(lista_, c_);
    // imprimir passes a report that lives on its own stack, so a replacement must finish with it
    // before returning and must not keep the reference.
    emitirGuia = [this](report::Report& r) { report::showPreview(report::preparerOf(r), {}, this); };

    paginas_ = new QTabWidget(this);
    auto* listaPagina = new QWidget;
    auto* ll = new QVBoxLayout(listaPagina);
    auto* consulta = new QGroupBox(QStringLiteral(" Consulta "), listaPagina);
    auto* lc = new QHBoxLayout(consulta);
    busca_ = new EditCodigo(7, consulta);
    busca_->setObjectName(QStringLiteral("EditBusca"));
    auto* buscar = botao("Consultar", "BitBtn1", consulta);
    lc->addWidget(new QLabel(QStringLiteral("Nº do Empenho"), consulta));
    lc->addWidget(busca_);
    lc->addWidget(buscar);
    lc->addStretch();
    ll->addWidget(consulta);
    grade_ = new GradeDataset(lista_, listaPagina);
    grade_->setObjectName(QStringLiteral("DBGrid1"));
    ll->addWidget(grade_, 1);
    const BotoesLista botoes = botoesLista(ll, listaPagina, "BitBtn3", "BitBtn6", "BitBtn4", "SpeedButton2", "BitBtn7");
    incluir_ = botoes.incluir;
    auto *alterar = botoes.alterar, *excluir = botoes.excluir, *imprimir = botoes.imprimir, *sair = botoes.sair;

    auto* manutencao = new QWidget;
    auto* lm = new QVBoxLayout(manutencao);
    auto* form = new QFormLayout;
    empenho_ = new EditCodigo(7, manutencao);
    empenho_->setObjectName(QStringLiteral("DBEdit1"));
    parcela_ = new EditCodigo(3, manutencao);
    parcela_->setObjectName(QStringLiteral("DBEdit2"));
    orgao_ = new QLabel(manutencao);
    liquidacao_ = new QLabel(manutencao);
    liquidacao_->setObjectName(QStringLiteral("lbLiquidacao"));
    data_ = new EditMascara(kMascaraData, manutencao);
    data_->setObjectName(QStringLiteral("DBEdit4"));
    valor_ = new EditDinheiro(manutencao);
    valor_->setObjectName(QStringLiteral("DBEdit5"));
    motivo_ = new QPlainTextEdit(manutencao);
    motivo_->setObjectName(QStringLiteral("DBMemo1"));
    form->addRow(QStringLiteral("Nº do Empenho"), empenho_);
    form->addRow(QStringLiteral("Parcela"), parcela_);
    form->addRow(QStringLiteral("Órgão"), orgao_);
    form->addRow(QStringLiteral("Liquidação"), liquidacao_);
    form->addRow(QStringLiteral("Data do Estorno"), data_);
    form->addRow(QStringLiteral("Valor R$"), valor_);
    form->addRow(QStringLiteral("Motivo"), motivo_);
    lm->addLayout(form);
    const BotoesManutencao bm = botoesManutencao(lm, manutencao, "&Cancelar");
    auto *gravar = bm.gravar, *cancelar = bm.sair;

    montarPaginas(this, paginas_, listaPagina, QStringLiteral("Estorno de Liquidação"), manutencao);
    paginaDeManutencao(manutencao);
    resize(820, 560);

    connect(incluir_, &QPushButton::clicked, this, &TFrmEstornoLiquidacao::incluir);
    connect(alterar, &QPushButton::clicked, this, &TFrmEstornoLiquidacao::alterar);
    connect(excluir, &QPushButton::clicked, this, [this] {
        // The list is reopened only when a row was there and its deletion succeeded; after a
        // refusal the cursor stays where it was.
        if (lista_.active() && !lista_.isEmpty() &&
            excluirEstorno(banco_, lista_.value(QStringLiteral("CODIGO")).asInt(), c_))
            abrirListaEstornosLiquidacao(lista_, c_);
    });
    connect(imprimir, &QPushButton::clicked, this, [this] {
        // The explicit this-> is needed: the local button pointer named imprimir hides the method
        // of the same name.
        if (lista_.active() && !lista_.isEmpty())
            this->imprimir(lista_.value(QStringLiteral("CODIGO")).asInt());
    });
    connect(sair, &QPushButton::clicked, this, &QDialog::reject);
    connect(buscar, &QPushButton::clicked, this, [this] {
        // This moves the cursor among the rows already loaded and opens no new query, so a
        // reversal outside the list is reported as not found. An empty box searches for 0.
        const QString n = busca_->text().trimmed();
        if (!lista_.locate(QStringLiteral("EMPENHO"), {db::Value(n.toInt())}))
            ui().warning(QStringLiteral("Estorno da Liquidação do Empenho ") + n +
                         QStringLiteral(" não cadastrado no Sistema, ou não está nesta competência!"));
    });
    connect(parcela_, &QLineEdit::editingFinished, this, [this] {
        // The lookup waits for the parcel because commitment and parcel together identify what is
        // reversed. It runs for a newly typed parcel only, not when the field is just passed by.
        if (!parcela_->isModified() || !inclusao_)
            return;
        parcela_->setModified(false);
        e_.EMPENHO = empenho_->text().trimmed().toInt();
        e_.PARCELA = parcela_->text().trimmed().toInt();
        if (sairParcelaEstorno(banco_, e_, saldo_, dataParcela_, c_.competencia, c_.grupo)) {
            // Once the parcel is accepted, both numbers are locked, so saldo_ and dataParcela_ go
            // on belonging to the numbers shown. Choosing another parcel means starting again with
            // incluir.
            empenho_->setEnabled(false);
            parcela_->setEnabled(false);
            mostrarCampos();
            data_->setFocus();
        } else {
            // After a refusal the fields show e_ as the check left it, and the cursor goes back to
            // the commitment, the first half of the pair.
            mostrarCampos();
            empenho_->setFocus();
        }
    });
    connect(data_, &QLineEdit::editingFinished, this, [this] {
        if (!data_->isModified() || !data_->isEnabled())
            return;
        data_->setModified(false);
        // dataParcela_ is the date the parcel check supplied; it is invalid until that check has
        // run.
        if (!sairDataEstorno(QDate::fromString(data_->text(), kFormatoData), dataParcela_, c_))
            data_->setFocus();
    });
    connect(valor_, &QLineEdit::editingFinished, this, [this] {
        // Without a liquidation number in e_ no parcel has been taken up, and saldo_ would have no
        // meaning for the value.
        if (!inclusao_ || e_.LIQUIDACAO == 0)
            return;
        e_.VALOR = valor_->valorOuZero();
        if (!sairValorEstorno(e_, saldo_)) {
            valor_->definirValor(e_.VALOR);
            valor_->setFocus();
        }
    });
    connect(gravar, &QPushButton::clicked, this, &TFrmEstornoLiquidacao::gravar);
    // Cancelling only changes the page. Whatever is left in e_ is replaced when incluir or alterar
    // starts the next edit.
    connect(cancelar, &QPushButton::clicked, this, &TFrmEstornoLiquidacao::mostrarLista);
    mostrarLista();
}

TFrmEstornoLiquidacao::~TFrmEstornoLiquidacao()
{
    // The pages, with the grid built over lista_, are deleted before the list's command text and
    // parameters are reset.
    delete paginas_;
    lista_.restoreDefaultCommandText();
    lista_.clearParams();
}

void TFrmEstornoLiquidacao::mostrarLista()
{
    mostrarSoPagina(paginas_, 0);
}

void TFrmEstornoLiquidacao::mostrarManutencao()
{
    mostrarSoPagina(paginas_, 1);
}

void TFrmEstornoLiquidacao::incluir()
{
    inclusao_ = true;
    // e_ is a reference, so this overwrites the record inside d_. The balance and the parcel date
    // are cleared with it, or a new reversal could be weighed against the previous parcel.
    e_ = EstornoLiquidacao();
    saldo_ = Currency();
    dataParcela_ = QDate();
    busca_->clear();
    mostrarCampos();
    for (QWidget* w : std::initializer_list<QWidget*>{empenho_, parcela_, data_, valor_})
        w->setEnabled(true);
    mostrarManutencao();
    empenho_->setFocus();
}

void TFrmEstornoLiquidacao::alterar()
{
    if (!lista_.active() || lista_.isEmpty())
        return;
    const auto e = lerEstorno(banco_, lista_.value(QStringLiteral("CODIGO")).asInt());
    const QDate envio = QDate::fromString(c_.dataEnvioTCE.trimmed(), kFormatoData);
    // A record that can't be read gets the same warning as one already sent. The sending day is
    // included: with 30 April sent, 30 April is refused and 1 May opens. A blank sending date is
    // invalid and blocks nothing.
    if (!e || (envio.isValid() && e->DATA <= envio)) {
        ui().warning(QStringLiteral("Infomações já encaminhada para o TCE. Não é permitido alteração."),
                     kCaptionSistema);
        return;
    }
    inclusao_ = false;
    e_ = *e;
    busca_->clear();
    // The fields are filled before they are locked, and the focus is set last, on the one field
    // left open.
    mostrarCampos();
    // Only the reason changes.
    for (QWidget* w : std::initializer_list<QWidget*>{empenho_, parcela_, data_, valor_})
        w->setEnabled(false);
    mostrarManutencao();
    motivo_->setFocus();
}

void TFrmEstornoLiquidacao::lerCampos()
{
    // ORGAO and LIQUIDACAO have no input field and aren't read here, so they keep what the parcel
    // check or the loaded record put in e_.
    e_.EMPENHO = empenho_->text().trimmed().toInt();
    e_.PARCELA = parcela_->text().trimmed().toInt();
    e_.DATA = QDate::fromString(data_->text(), kFormatoData);
    e_.VALOR = valor_->valorConferido();
    // At most 120 characters of the reason are kept.
    e_.MOTIVO = motivo_->toPlainText().left(120);
}

void TFrmEstornoLiquidacao::mostrarCampos()
{
    // Numbers of 0 and invalid dates show as blank, so an empty record gives an empty form.
    // setText fires no editingFinished, so filling the form doesn't start the parcel lookup.
    empenho_->setText(e_.EMPENHO > 0 ? CompletarZeros(e_.EMPENHO, 7) : QString());
    parcela_->setText(e_.PARCELA > 0 ? QString::number(e_.PARCELA) : QString());
    orgao_->setText(e_.ORGAO);
    liquidacao_->setText(e_.LIQUIDACAO > 0 ? CompletarZeros(e_.LIQUIDACAO, 7) : QString());
    data_->setText(e_.DATA.isValid() ? e_.DATA.toString(kFormatoData) : QString());
    valor_->definirValor(e_.VALOR);
    motivo_->setPlainText(e_.MOTIVO);
}

void TFrmEstornoLiquidacao::gravar()
{
    lerCampos();
    // Validation comes first, so the operator isn't asked to confirm a reversal that is then
    // refused. Either refusal leaves the page open with its contents.
    if (!validarEstorno(banco_, e_, inclusao_, saldo_) || !ui().question(kCaptionSistema, kMsgConfirmarGravacao))
        return;
    const bool inclusao = inclusao_;
    if (!gravarEstorno(banco_, e_, inclusao_, c_)) {
        // Another workstation may have reversed meanwhile: the next try is
        // weighed against the parcel as it is now.
        if (inclusao)
            saldo_ = saldoParcela(banco_, e_.EMPENHO, e_.PARCELA);
        return;
    }
    abrirListaEstornosLiquidacao(lista_, c_);
    // Reopening loses the position, so the cursor is put on the saved reversal by its key. This
    // needs the CODIGO that the save left in e_.
    lista_.locate(QStringLiteral("CODIGO"), {db::Value(e_.CODIGO)});
    // The reversal is already stored by now; answering no skips the voucher and undoes nothing.
    if (ui().question(kCaptionSistema, QStringLiteral("Deseja imprimir a guia de Estorno da Liquidação?")))
        imprimir(e_.CODIGO);
    mostrarLista();
    if (inclusao)
        incluir_->setFocus();
}

void TFrmEstornoLiquidacao::imprimir(int codigo)
{
    TQrEmi_EstornoLiquidacao guia;
    // The rows are queried by key when printing, so the list button and the save print the stored
    // reversal, not the contents of the form.
    guia.setRows(consultaEstornoLiquidacao(banco_, codigo, c_.tituloEstado));
    emitirGuia(guia);
}

} // namespace tavrin
