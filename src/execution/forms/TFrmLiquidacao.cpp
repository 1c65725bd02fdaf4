/*
 * Runs a two-page window that liquidates commitments in parcels, with the list on page 0 and the
 * parcel being typed on page 1. escolherEmpenho loads the commitment into e_, sets up the payroll
 * or invoice fields and, for a new parcel, proposes its number, value and balance. Fields are
 * checked as they are left, and gravar validates the whole before storing it. lerCampos and
 * mostrarCampos move l_ from and to the widgets, so their order around escolherEmpenho matters. If
 * the context carries a selected commitment, the window opens directly on a new parcel of it and
 * closes after the save or the cancel.
 */
#include "execution/forms/TFrmLiquidacao.h"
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
#include "kit/forms/CampoRecusado.h"
#include "kit/forms/ComboLookup.h"
#include "kit/forms/EditCodigo.h"
#include "kit/forms/EditDinheiro.h"
#include "kit/forms/EditMascara.h"
#include "kit/forms/EditTexto.h"
#include "kit/forms/GradeCampos.h"
#include "kit/forms/GradeDataset.h"
#include "kit/forms/SaidaCampo.h"
#include "shell/Bancos.h"
#include "registries/CadastroFornecedor.h"
#include "core/Mensagens.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tavrin {

namespace {

// A text field in upper case that accepts at most tamanho characters.
QLineEdit* campo(int tamanho, const char* nome, QWidget* pai)
{
    auto* e = new EditTexto(EditTexto::Caixa::Maiuscula, pai);
    e->setMaxLength(tamanho);
    e->setObjectName(QString::fromLatin1(nome));
    return e;
}

// Blank or incomplete text gives an invalid QDate, not an error, so callers test for validity or
// for an empty field.
QDate dataDe(const EditMascara* e)
{
    return QDate::fromString(e->text(), kFormatoData);
}

} // namespace

// c_ and l_ in the window are references into this object, which keeps the liquidation types out
// of the header. It must be created before they are bound and outlive them, as the initializer
// order ensures.
struct TFrmLiquidacao::Dados {
    ContextoLiquidacao c = ContextoLiquidacao::atual();
    Liquidacao l;
};

TFrmLiquidacao::TFrmLiquidacao(QWidget* parent)
    : JanelaModal(parent),
      d_(std::make_unique<Dados>()),
      banco_(BancoAno()),
      c_(d_->c),
      financeiro_(TdmFinanceiro::criar()),
      lista_(financeiro_->cdsExibirLiquidacao),
      tipos_(financeiro_->cdsTBTipoNF),
      l_(d_->l)
{
    setObjectName(QStringLiteral("TFrmLiquidacao"));
    setWindowTitle(kCaptionLiquidacao);
    // The sending date is read with the unit in c_ and then written back to c_, because alterar
    // and the field checks read it from there. It has to be in place before the list or any parcel
    // is opened.
    ctx().DataEnvioTCE = lerDataEnvioTCE(banco_, c_.unidadeGestora);
    c_.dataEnvioTCE = ctx().DataEnvioTCE;
    abrirListaLiquidacoes(lista_, c_);
    // Opened here because the document type combo is configured on this list further down.
    abrirTiposNotaFiscal(tipos_, c_.tituloEstado);

    paginas_ = new QTabWidget(this);
    listaPagina_ = new QWidget;
    auto* ll = new QVBoxLayout(listaPagina_);
    auto* topo = new QHBoxLayout;
    auto* consulta = new QGroupBox(QStringLiteral(" Consulta "), listaPagina_);
    auto* lc = new QHBoxLayout(consulta);
    buscaEmpenho_ = new EditCodigo(7, consulta);
    buscaEmpenho_->setObjectName(QStringLiteral("EditBuscaEmpenho"));
    buscaNota_ = campo(15, "EditBuscaNota", consulta);
    auto* buscar = botao("Consultar", "BitBtn1", consulta);
    lc->addWidget(new QLabel(QStringLiteral("Empenho"), consulta));
    lc->addWidget(buscaEmpenho_);
    lc->addWidget(new QLabel(QStringLiteral("Nota Fiscal"), consulta));
    lc->addWidget(buscaNota_);
    lc->addWidget(buscar);
    auto* filtro = new QGroupBox(QStringLiteral(" Filtrar por Fornecedor "), listaPagina_);
    auto* lf = new QHBoxLayout(filtro);
    filtroNome_ = campo(60, "MaskEdit4", filtro);
    filtroDocumento_ = new EditCodigo(14, filtro);
    filtroDocumento_->setObjectName(QStringLiteral("MaskEdit5"));
    cpf_ = new QRadioButton(QStringLiteral("CPF"), filtro);
    auto* cnpj = new QRadioButton(QStringLiteral("CNPJ"), filtro);
    cnpj->setChecked(true);
    lf->addWidget(new QLabel(QStringLiteral("Nome"), filtro));
    lf->addWidget(filtroNome_);
    lf->addWidget(cpf_);
    lf->addWidget(cnpj);
    lf->addWidget(filtroDocumento_);
    topo->addWidget(consulta);
    topo->addWidget(filtro, 1);
    ll->addLayout(topo);
    grade_ = new GradeDataset(lista_, listaPagina_);
    grade_->setObjectName(QStringLiteral("DBGrid1"));
    ll->addWidget(grade_, 1);
    const BotoesLista botoes =
        botoesLista(ll, listaPagina_, "BitBtn3", "BitBtn6", "BitBtn4", "SpeedButton2", "BitBtn7");
    incluir_ = botoes.incluir;
    auto *alterar = botoes.alterar, *excluir = botoes.excluir, *imprimir = botoes.imprimir, *sair = botoes.sair;

    manutencao_ = new QWidget;
    auto* lm = new QVBoxLayout(manutencao_);
    const QuadroEmpenho quadro = quadroEmpenho(manutencao_, "Edit1", QStringLiteral("Valor R$"));
    empenho_ = quadro.empenho;
    dataEmpenho_ = quadro.data;
    valorEmpenho_ = quadro.valor;
    programa_ = quadro.programa;
    fonte_ = quadro.fonte;
    orgao_ = quadro.orgao;
    favorecido_ = quadro.favorecido;
    documento_ = new QLabel(quadro.grupo);
    saldoLabel_ = new QLabel(quadro.grupo);
    saldoLabel_->setObjectName(QStringLiteral("lbSaldo"));
    quadro.linhas->addRow(QStringLiteral("C.P.F / C.N.P.J"), documento_);
    quadro.linhas->addRow(QStringLiteral("Saldo do Empenho a Liquidar"), saldoLabel_);
    lm->addWidget(quadro.grupo);
    auto* form = new QFormLayout;
    parcela_ = new EditCodigo(3, manutencao_);
    parcela_->setObjectName(QStringLiteral("DBEdit2"));
    data_ = new EditMascara(kMascaraData, manutencao_);
    data_->setObjectName(QStringLiteral("DBEdit4"));
    valor_ = new EditDinheiro(manutencao_);
    valor_->setObjectName(QStringLiteral("DBEdit3"));
    numeroNf_ = campo(15, "DBEdit5", manutencao_);
    serieNf_ = campo(12, "DBEdit6", manutencao_);
    dataNf_ = new EditMascara(kMascaraData, manutencao_);
    dataNf_->setObjectName(QStringLiteral("DBEdit7"));
    tipoNf_ = new ComboLookup(manutencao_);
    tipoNf_->setObjectName(QStringLiteral("DBLookupComboBox1"));
    tipoNf_->configurar(tipos_, QStringLiteral("CODIGO"), QStringLiteral("ROTULO"));
    chave_ = new EditCodigo(44, manutencao_);
    chave_->setObjectName(QStringLiteral("DBEdit8"));
    valorNf_ = new EditDinheiro(manutencao_);
    valorNf_->setObjectName(QStringLiteral("DBEdit9"));
    // A plain combo filled by carregarGrupos; its entries depend on the chosen commitment, so it
    // stays empty until then.
    grupoFolha_ = new QComboBox(manutencao_);
    grupoFolha_->setObjectName(QStringLiteral("DBLookupComboBox2"));
    form->addRow(QStringLiteral("Parcela"), parcela_);
    form->addRow(QStringLiteral("Data da Liquidação*"), data_);
    form->addRow(QStringLiteral("Valor Liquidado*"), valor_);
    form->addRow(QStringLiteral("Nº. Nota Fiscal"), numeroNf_);
    form->addRow(QStringLiteral("Série NF"), serieNf_);
    form->addRow(QStringLiteral("Data da NF"), dataNf_);
    tipoNf_->setProperty(kPropriedadeObrigatorio, true); // "Informe o Tipo de Documento Fiscal."
    form->addRow(QStringLiteral("Tipo Documento Fiscal*"), tipoNf_);
    form->addRow(QStringLiteral("Chave NF-e (44 dígitos)"), chave_);
    form->addRow(QStringLiteral("Valor da Nota Fiscal"), valorNf_);
    registroGrupos_ = botao("...", "SpeedButton1", manutencao_);
    auto* linhaGrupo = new QHBoxLayout;
    linhaGrupo->addWidget(grupoFolha_, 1);
    linhaGrupo->addWidget(registroGrupos_);
    form->addRow(QStringLiteral("Agrupamento da Folha"), linhaGrupo);
    lm->addLayout(form);
    const BotoesManutencao bm = botoesManutencao(lm, manutencao_, "&Cancelar");
    auto *gravar = bm.gravar, *cancelar = bm.sair;

    montarPaginas(this, paginas_, listaPagina_, QStringLiteral("Liquidação de Empenho"), manutencao_);
    paginaDeManutencao(manutencao_);
    resize(900, 640);

    // Only level 1 may change the proposed parcel.
    parcela_->setEnabled(parcelaEditavel(c_.permissao));
    // The liquidation document belongs to the print work; until it exists
    // this opens whatever is registered under its name.
    imprimirGuia = [this](int codigo) {
        PedidoDocumento pedido;
        pedido.liquidacao = codigo;
        abrirDocumentoExecucao(QStringLiteral("TQrEmi_Liquidacao"), pedido, this);
    };

    connect(incluir_, &QPushButton::clicked, this, &TFrmLiquidacao::incluir);
    connect(alterar, &QPushButton::clicked, this, &TFrmLiquidacao::alterar);
    connect(excluir, &QPushButton::clicked, this, &TFrmLiquidacao::excluir);
    connect(imprimir, &QPushButton::clicked, this, [this] {
        if (lista_.active() && !lista_.isEmpty())
            imprimirGuia(lista_.value(QStringLiteral("CODIGO")).asInt());
    });
    connect(sair, &QPushButton::clicked, this, &QDialog::reject);
    connect(buscar, &QPushButton::clicked, this, &TFrmLiquidacao::consultar);
    // Both boxes share one slot, which tells them apart by the sender.
    connect(filtroNome_, &QLineEdit::textEdited, this, &TFrmLiquidacao::filtrar);
    connect(filtroDocumento_, &QLineEdit::textEdited, this, &TFrmLiquidacao::filtrar);
    // A CPF has 11 digits and a CNPJ 14. Switching to CPF with 14 digits typed cuts the text to
    // the first 11; that isn't a user edit, so the list is filtered again only at the next key
    // typed.
    connect(cpf_, &QRadioButton::toggled, this,
            [this] { filtroDocumento_->setMaxLength(cpf_->isChecked() ? 11 : 14); });
    connect(empenho_, &QLineEdit::editingFinished, this, [this] {
        // The modified flag is set by typing and not by setText, so passing through the field
        // doesn't choose the same commitment again and overwrite the proposed value. It is cleared
        // first because escolherEmpenho moves the focus and so makes the field finish once more.
        if (empenho_->isModified()) {
            empenho_->setModified(false);
            escolherEmpenho();
        }
    });
    // The checks of leaving a field run at every leaving (typed, filled by
    // the window or passed by), never on the way to "&Cancelar" nor once the
    // parcel is saved (the list coming back takes the cursor out of its
    // field, also before the window closes); the save runs their refusals
    // again for a value whose field was never left.
    auto indoParaCancelar = [this, cancelar] {
        // True means the checks are skipped: either page 1 is no longer the one shown or the
        // cancel button holds the focus. The button pointer is captured by value because this runs
        // long after the constructor has returned.
        return paginas_->currentIndex() != 1 || QApplication::focusWidget() == cancelar;
    };
    aoSairDoCampo(
        valor_,
        [this] {
            // The value is weighed against saldo_, which escolherEmpenho sets for a new parcel
            // only; without a commitment there is no balance.
            if (!inclusao_ || !e_)
                return;
            l_.VALOR = valor_->valorOuZero();
            if (!sairValorLiquidacao(l_, saldo_)) {
                // The field is refilled from l_, so it shows the value as the check left it.
                valor_->definirValor(l_.VALOR);
                valor_->setFocus();
            }
        },
        indoParaCancelar);
    aoSairDoCampo(
        data_,
        [this] {
            // The cursor starts here once the commitment is chosen: an empty
            // date may be passed by, and the save refuses it.
            if (!data_->isEnabled() || data_->vazio())
                return;
            // With no commitment chosen, an invalid date stands in for the commitment's date.
            if (!sairDataLiquidacao(dataDe(data_), e_ ? e_->DATA : QDate(), c_))
                data_->setFocus();
        },
        indoParaCancelar);
    aoSairDoCampo(
        dataNf_,
        [this] {
            if (dataNf_->vazio())
                return;
            // The check receives the whole l_, so all fields are read first; with the invoice date
            // alone refreshed it could compare against old values.
            lerCampos();
            if (!sairDataNotaFiscal(l_, c_)) {
                // A refused invoice date is cleared. An empty one may be passed by, so the cursor
                // isn't trapped in the field.
                dataNf_->clear();
                dataNf_->setFocus();
            }
        },
        indoParaCancelar);
    // The key's issuer against the creditor, on leaving the key or the type.
    auto conferirChave = [this] {
        // e_ is dereferenced below, so a key typed before the commitment is chosen waits for a
        // later leaving or for the save.
        if (!e_ || !chave_->isEnabled())
            return;
        lerCampos();
        if (!sairChaveNFe(l_, *e_, c_)) {
            chave_->clear();
            chave_->setFocus();
        }
    };
    aoSairDoCampo(chave_, conferirChave, indoParaCancelar);
    connect(tipoNf_, &ComboLookup::chaveAlterada, this, conferirChave);
    connect(registroGrupos_, &QPushButton::clicked, this, [this] {
        // Groups may have been changed in that window, so the combo is filled again afterwards.
        // carregarGrupos dereferences e_, hence the test.
        abrirJanelaExecucao(QStringLiteral("TFrmCAD_AgrupamentoFolhaPagamento"), this);
        if (e_)
            carregarGrupos(true);
    });
    connect(gravar, &QPushButton::clicked, this, &TFrmLiquidacao::gravar);
    connect(cancelar, &QPushButton::clicked, this, &TFrmLiquidacao::cancelar);
    mostrarLista();

    // Comes last because incluir and escolherEmpenho use nearly every widget built above.
    // abertaNoEmpenho_ must be set before escolherEmpenho, which consults it for the parcel's
    // date, and the commitment is chosen by a direct call because setText doesn't trigger
    // editingFinished.
    if (ctx().NumeroEmpenhoSelecionado > 0) {
        abertaNoEmpenho_ = true;
        incluir();
        empenho_->setText(CompletarZeros(ctx().NumeroEmpenhoSelecionado, 7));
        escolherEmpenho();
    }
}

TFrmLiquidacao::~TFrmLiquidacao()
{
    // The grid and the combo go before the module's lists get their texts back.
    delete paginas_;
    for (db::Dataset* ds : {&lista_, &tipos_}) {
        ds->restoreDefaultCommandText();
        ds->clearParams();
    }
}

void TFrmLiquidacao::mostrarLista()
{
    mostrarSoPagina(paginas_, 0);
}

void TFrmLiquidacao::mostrarManutencao()
{
    mostrarSoPagina(paginas_, 1);
}

// Clears the read-only labels about the commitment. The input fields aren't touched here;
// mostrarCampos rewrites those.
void TFrmLiquidacao::limparExibicao()
{
    for (QLabel* l : {dataEmpenho_, valorEmpenho_, programa_, fonte_, orgao_, favorecido_, documento_, saldoLabel_})
        l->clear();
}

void TFrmLiquidacao::incluir()
{
    inclusao_ = true;
    // l_ is a reference, so this empties the record inside d_. e_ is emptied with it, so a new
    // parcel can't be checked or saved against the previous commitment.
    l_ = Liquidacao();
    e_.reset();
    buscaEmpenho_->clear();
    // Cleared by hand because mostrarCampos doesn't cover the commitment number.
    empenho_->clear();
    limparExibicao();
    mostrarCampos();
    // Undoes the locks set by alterar. The parcel field is left out: whether it can be edited
    // depends on the permission and was settled in the constructor.
    empenho_->setEnabled(true);
    valor_->setEnabled(true);
    data_->setEnabled(true);
    mostrarManutencao();
    empenho_->setFocus();
}

void TFrmLiquidacao::alterar()
{
    if (!lista_.active() || lista_.isEmpty())
        return;
    const auto l = lerLiquidacao(banco_, lista_.value(QStringLiteral("CODIGO")).asInt());
    const QDate envio = QDate::fromString(c_.dataEnvioTCE.trimmed(), kFormatoData);
    // One warning covers three cases: the parcel can't be read, it belongs to another competência,
    // or it is dated on or before the sending day. With 30 April sent, a parcel of 30 April is
    // refused; a blank sending date doesn't block.
    if (!l || l->MMAA != c_.competencia || (envio.isValid() && l->DATA <= envio)) {
        ui().warning(kMsgJaEnviadoTCE, kCaptionSistema);
        return;
    }
    // Must be false before escolherEmpenho runs. Otherwise that method would read the old fields
    // over the parcel just loaded and replace its number and value with those of a new one.
    inclusao_ = false;
    l_ = *l;
    empenho_->setText(CompletarZeros(l_.EMPENHO, 7));
    escolherEmpenho();
    // Follows escolherEmpenho because that fills the payroll group combo; the parcel's group can
    // be selected only once it is among the entries.
    mostrarCampos();
    for (QWidget* w : std::initializer_list<QWidget*>{empenho_, valor_, data_})
        w->setEnabled(false);
    mostrarManutencao();
}

void TFrmLiquidacao::escolherEmpenho()
{
    // What was typed of a new parcel stays when another commitment is chosen.
    if (inclusao_)
        lerCampos();
    // When no commitment comes back, e_ is left empty and nothing is proposed; gravar relies on
    // that to refuse the save.
    e_ = empenhoParaLiquidacao(banco_, empenho_->text().trimmed().toInt(), c_);
    if (!e_)
        return;
    dataEmpenho_->setText(e_->DATA.toString(kFormatoData));
    valorEmpenho_->setText(e_->VALOR.format(u"#,##0.00"));
    programa_->setText(programaTrabalho(*e_));
    fonte_->setText(e_->FONTE);
    orgao_->setText(e_->ORGAO);
    favorecido_->setText(nomeDoFornecedor(banco_, e_->FORNECEDOR).trimmed());
    documento_->setText(documentoFornecedor(e_->FORNECEDOR, e_->TPCREDOR == 1));
    const bool folha = liquidacaoComGrupoFolha(*e_);
    // Needs e_ to be set. For a commitment without payroll groups it just empties the combo, which
    // is then disabled along with its button.
    carregarGrupos(false);
    grupoFolha_->setEnabled(folha);
    registroGrupos_->setEnabled(folha);
    // A payroll commitment takes a group and no invoice number, series or date, so the two sets of
    // fields are enabled in opposition.
    for (QWidget* w : std::initializer_list<QWidget*>{numeroNf_, serieNf_, dataNf_})
        w->setEnabled(!folha);
    // An existing parcel keeps its own number and value, so the proposal below is for new ones
    // only, and the balance label stays blank.
    if (!inclusao_) {
        saldoLabel_->clear();
        parcela_->setFocus();
        return;
    }
    // Only four fields are copied from the proposal. The invoice data and the date typed earlier,
    // taken into l_ by lerCampos above, survive a change of commitment, while the parcel number
    // and value are replaced.
    Liquidacao nova = novaLiquidacao(banco_, *e_, c_);
    l_.EMPENHO = nova.EMPENHO;
    l_.PARCELA = nova.PARCELA;
    l_.VALOR = nova.VALOR;
    l_.ORGAO = nova.ORGAO;
    // This balance serves the label and the check on leaving the value. The save reads it again,
    // since it can change while the form is open.
    saldo_ = SaldoALiquidar(banco_, e_->NEMP);
    // Opened on a commitment of this month: the parcel takes its date.
    if (abertaNoEmpenho_ && e_->DATA.toString(QStringLiteral("MM")) == c_.competencia.left(2))
        l_.DATA = e_->DATA;
    saldoLabel_->setText(saldo_.format(u"#,##0.00"));
    // Writes l_ back to the fields once the proposal is merged in; before this the screen still
    // shows the former number and value.
    mostrarCampos();
    valor_->setEnabled(true);
    data_->setFocus();
}

void TFrmLiquidacao::carregarGrupos(bool aposRegistro)
{
    // The choice is remembered as text and not as an index, because the new list may hold other
    // groups in other positions.
    const QString atual = grupoFolha_->currentText();
    grupoFolha_->clear();
    if (!liquidacaoComGrupoFolha(*e_))
        return;
    // The blank entry at index 0 stands for no group chosen.
    grupoFolha_->addItem(QString());
    grupoFolha_->addItems(gruposFolhaDisponiveis(banco_, *e_, !inclusao_, l_.GRUPOFOLHA, c_, aposRegistro));
    // findText gives -1 for a group that is no longer offered, and max turns that into 0, the
    // blank entry. A group found at index 3 stays selected at 3.
    grupoFolha_->setCurrentIndex(std::max(0, grupoFolha_->findText(atual)));
}

void TFrmLiquidacao::lerCampos()
{
    // The commitment number and organ aren't read here: they come from the proposal or the stored
    // parcel, so typing another number doesn't alter l_ until that commitment is chosen.
    l_.PARCELA = parcela_->text().trimmed().toInt();
    l_.DATA = dataDe(data_);
    l_.VALOR = valor_->valorOuZero();
    l_.NUMERONF = numeroNf_->text().trimmed();
    l_.SERIENF = serieNf_->text().trimmed();
    l_.DATANF = dataDe(dataNf_);
    // No type chosen is kept as 0, which mostrarCampos turns back into a null key.
    l_.TIPO_NF = tipoNf_->chave().isNull() ? 0 : tipoNf_->chave().asInt();
    l_.CHAVE_NFE = chave_->text().trimmed();
    l_.VALOR_NF = valorNf_->valorOuZero();
    // A disabled combo counts as no group, so a commitment without payroll groups can't carry one
    // over.
    l_.GRUPOFOLHA = grupoFolha_->isEnabled() ? grupoFolha_->currentText().trimmed() : QString();
}

void TFrmLiquidacao::mostrarCampos()
{
    // Zero numbers and invalid dates show as blank. setText emits no editingFinished and leaves
    // the fields unmodified, so filling the form doesn't pass for typing.
    parcela_->setText(l_.PARCELA > 0 ? QString::number(l_.PARCELA) : QString());
    data_->setText(l_.DATA.isValid() ? l_.DATA.toString(kFormatoData) : QString());
    valor_->definirValor(l_.VALOR);
    numeroNf_->setText(l_.NUMERONF);
    serieNf_->setText(l_.SERIENF);
    dataNf_->setText(l_.DATANF.isValid() ? l_.DATANF.toString(kFormatoData) : QString());
    tipoNf_->definirChave(l_.TIPO_NF > 0 ? db::Value(l_.TIPO_NF) : db::Value());
    chave_->setText(l_.CHAVE_NFE);
    valorNf_->definirValor(l_.VALOR_NF);
    // A group missing from the combo falls back to index 0, so the entries must be loaded before
    // this method runs.
    const int i = grupoFolha_->findText(l_.GRUPOFOLHA);
    grupoFolha_->setCurrentIndex(std::max(i, 0));
}

void TFrmLiquidacao::gravar()
{
    // A commitment number changed after the commitment was chosen, its field
    // not left since: the number's commitment is chosen as leaving the field
    // chooses it, and nothing is written, so the operator sees its parcel
    // and balance before saving on it.
    const int nemp = empenho_->text().trimmed().toInt();
    // With commitment 12 chosen and 15 now in the field, 15 is loaded and the save stops. With
    // none chosen, a typed number is loaded in the same way, while an empty field reads as 0 and
    // goes on to the warning below. An altered parcel skips this, its number being locked.
    if (inclusao_ && (e_ ? e_->NEMP != nemp : nemp > 0)) {
        // Marks the number as handled, so leaving the field afterwards doesn't choose the
        // commitment a second time.
        empenho_->setModified(false);
        escolherEmpenho();
        return;
    }
    // Everything below dereferences e_, so this test has to stay ahead of it.
    if (!e_) {
        ui().warning(kMsgInformacoesInvalidas, kCaptionSistema);
        return;
    }
    valor_->valorConferido();
    valorNf_->valorConferido();
    lerCampos();
    // A new parcel is weighed against the balance read at this moment, not the one shown when the
    // commitment was chosen, which another workstation may have reduced since.
    const Currency saldo = inclusao_ ? SaldoALiquidar(banco_, e_->NEMP) : saldo_;
    const bool ok = validarLiquidacao(banco_, l_, *e_, inclusao_, saldo, c_);
    // For a payroll commitment refused while its group is blank, the combo is pointed out to the
    // operator as the field to fill.
    if (!ok && liquidacaoComGrupoFolha(*e_) && l_.GRUPOFOLHA.isEmpty()) {
        focarCampoRecusado(grupoFolha_);
        return;
    }
    // Confirmation is asked only after validation has passed; a no leaves the form as it was, with
    // nothing written.
    if (!ok || !ui().question(kCaptionSistema, kMsgConfirmarGravacao))
        return;
    if (!gravarLiquidacao(banco_, l_, *e_, inclusao_, c_)) {
        // A balance taken meanwhile by another workstation capped the value.
        valor_->definirValor(l_.VALOR);
        return;
    }
    // The parcel is already stored, so a no here skips just the print. The function is public and
    // replaceable, and the test keeps an empty one from being called.
    if (ui().question(kCaptionSistema, QStringLiteral("Deseja imprimir a guia de Liquidação?")) && imprimirGuia)
        imprimirGuia(l_.CODIGO);
    // The page changes before the window closes, so the checks on leaving a field see that page 1
    // is gone and stay quiet.
    mostrarLista();
    if (abertaNoEmpenho_) {
        // Opened for a single commitment, the window ends here with an accepted result; its list
        // isn't reloaded because it is about to close.
        accept();
        return;
    }
    abrirListaLiquidacoes(lista_, c_);
    if (inclusao_)
        incluir_->setFocus();
}

void TFrmLiquidacao::cancelar()
{
    // The list comes back before reject for the same reason as in gravar: closing takes the focus
    // out of a field, and its check must not run.
    mostrarLista();
    if (abertaNoEmpenho_)
        reject();
}

void TFrmLiquidacao::excluir()
{
    if (!lista_.active() || lista_.isEmpty())
        return;
    // The list is reopened only if the deletion succeeded; after a refusal it keeps its rows and
    // position.
    if (excluirLiquidacao(banco_, lista_.value(QStringLiteral("CODIGO")).asInt(), c_))
        abrirListaLiquidacoes(lista_, c_);
}

void TFrmLiquidacao::filtrar()
{
    const QString documento = filtroDocumento_->text().trimmed();
    // sender() is valid only during a signal, so this method must stay a slot of the two filter
    // boxes; called directly, it would take the document branch. The filters don't combine: each
    // edit reopens the list by the box being typed in, and an emptied document box lists without a
    // filter.
    if (sender() == filtroNome_)
        abrirListaLiquidacoes(lista_, c_, FiltroCredor::Nome, filtroNome_->text());
    else if (documento.isEmpty())
        abrirListaLiquidacoes(lista_, c_);
    else
        abrirListaLiquidacoes(lista_, c_, cpf_->isChecked() ? FiltroCredor::Cpf : FiltroCredor::Cnpj, documento);
}

void TFrmLiquidacao::consultar()
{
    // The commitment takes precedence: with both boxes filled, the invoice number is ignored, and
    // with both blank nothing happens.
    if (!buscaEmpenho_->text().trimmed().isEmpty()) {
        // The search moves the cursor within the rows already loaded, so an active creditor filter
        // narrows what can be found. The number is compared as an integer: 0000123 finds 123.
        if (!lista_.locate(QStringLiteral("EMPENHO"), {db::Value(buscaEmpenho_->text().trimmed().toInt())}))
            ui().warning(QStringLiteral("Liquidação não cadastrada no Sistema!"));
    } else if (!buscaNota_->text().trimmed().isEmpty()) {
        if (!lista_.locate(QStringLiteral("NUMERONF"), {db::Value(buscaNota_->text().trimmed())}))
            ui().warning(QStringLiteral("Nota Fiscal não localizada nesta competência!"));
    }
}

} // namespace tavrin
