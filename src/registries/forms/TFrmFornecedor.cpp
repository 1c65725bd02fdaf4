/*
 * Runs the creditor registry as one window with four pages, of which one is visible at a time: the
 * list, the edit page, the standard receipt and the update from a spreadsheet. The widgets hold
 * little state of their own. CadastroFornecedor and ReciboFornecedor work on the data module dm_,
 * and two Vinculador objects tie the edit boxes to its records, so a handler first changes the
 * record and then calls atualizar() to show it. The document boxes and the percentages are not
 * tied that way and are copied by hand. When escolha_ is set, the list also serves to pick a
 * creditor.
 */
#include "registries/forms/TFrmFornecedor.h"

#include "core/Interaction.h"
#include "kit/forms/CampoRecusado.h"
#include "kit/Mascaras.h"
#include "kit/forms/ComboLookup.h"
#include "kit/forms/EditData.h"
#include "kit/forms/EditDinheiro.h"
#include "kit/forms/EditMascara.h"
#include "kit/forms/EditTexto.h"
#include "kit/forms/GradeCampos.h"
#include "kit/forms/GradeDataset.h"
#include "kit/forms/GrupoRadio.h"
#include "kit/forms/Vinculador.h"
#include "db/DbError.h"
#include "db/FalhaBanco.h"
#include "registries/CadastroFornecedor.h"
#include "registries/ReciboFornecedor.h"
#include "registries/TQrRelEmiRelacaoFornecedor.h"
#include "registries/TQr_Relatorio_Recibo.h"
#include "registries/TdmFornec.h"
#include "report/forms/ReportOutput.h"
#include "shell/Estados.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRegularExpressionValidator>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tavrin {

namespace {

// The values are used as tab indexes by mostrarAba(), so their order has to follow the addTab
// calls in the constructor.
enum Aba { Lista = 0, Manutencao, Recibo, Atualizacao };

QPushButton* botaoFornecedor(const QString& nome, const QString& texto, QWidget* dono)
{
    auto* b = new QPushButton(texto, dono);
    b->setObjectName(nome);
    return b;
}

// Returns the same pointer with its own type, so a widget can be created, named and assigned in
// one expression. The names matter: gravar() finds the CEP box by its name.
template <class W>
W* nomeado(W* w, const QString& nome)
{
    w->setObjectName(nome);
    return w;
}

// The position is the deduction number. montarRecibo() uses the same index for the label, the
// percentage box and the column in kColunasDeducao, and percentual() casts it to Deducao, so these
// orders have to agree: index 2 is INSS in all of them.
const QStringList kRotulosDeducao = {QStringLiteral("ISS"), QStringLiteral("IRRF"), QStringLiteral("INSS"),
                                     QStringLiteral("Prev. Prop"), QStringLiteral("Taxas Div")};

} // namespace

// Both helpers are built on *dm_, so the data module has to be initialized before them. The pages
// are built one after the other, and some handlers of the list page use widgets that
// montarManutencao() creates later; this works because the handlers run on a click, when all pages
// exist.
TFrmFornecedor::TFrmFornecedor(QWidget* parent)
    : JanelaModal(parent),
      dm_(TdmFornec::criar()),
      cadastro_(std::make_unique<CadastroFornecedor>(*dm_)),
      recibo_(std::make_unique<ReciboFornecedor>(*dm_))
{
    setObjectName(QStringLiteral("TFrmFornecedor"));
    setWindowTitle(QStringLiteral("Cadastro de Fornecedor"));
    cadastro_->abrir();
    auto* layout = new QVBoxLayout(this);
    abas_ = nomeado(new QTabWidget(this), QStringLiteral("PageControl1"));
    abas_->addTab(montarLista(), QStringLiteral("Fornecedor"));
    abas_->addTab(montarManutencao(), QStringLiteral("Manutenção"));
    abas_->addTab(montarRecibo(), QStringLiteral("Recibo Padronizado"));
    abas_->addTab(montarAtualizacao(), QStringLiteral("Atualizar Dados Cadastrais"));
    // Index 1 is the Manutencao page; it has to change together with Aba if the tabs are
    // reordered.
    paginaDeManutencao(abas_->widget(1));
    layout->addWidget(abas_);
    mostrarAba(Lista);
}

TFrmFornecedor::~TFrmFornecedor() = default;

// Hides the other tabs, so the user changes page through the buttons and cannot leave an edit by
// clicking on another tab. Hiding the current tab makes Qt move to another one, which is why the
// index is set after the loop.
void TFrmFornecedor::mostrarAba(int aba)
{
    for (int i = 0; i < abas_->count(); ++i)
        abas_->setTabVisible(i, i == aba);
    abas_->setCurrentIndex(aba);
}

QWidget* TFrmFornecedor::montarLista()
{
    auto* w = new QWidget(this);
    auto* l = new QVBoxLayout(w);
    auto* grade = nomeado(new GradeDataset(cadastro_->lista(), w), QStringLiteral("gridFornecedores"));
    grade_ = grade;
    grade->installEventFilter(this);
    // The double click has an effect when escolha_ is set; otherwise escolherLinha() returns at
    // once.
    connect(grade, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) { escolherLinha(i.row()); });
    l->addWidget(grade);
    auto* consulta = new QGroupBox(QStringLiteral(" Consulta "), w);
    auto* c = new QFormLayout(consulta);
    buscaCnpj_ = nomeado(new EditMascara(kMascaraCnpj, consulta), QStringLiteral("edBuscaCnpj"));
    buscaNome_ = nomeado(new EditTexto(EditTexto::Caixa::Maiuscula, consulta), QStringLiteral("edBuscaNome"));
    buscaNome_->setMaxLength(50);
    buscaCpf_ = nomeado(new EditMascara(kMascaraCpf, consulta), QStringLiteral("edBuscaCpf"));
    c->addRow(QStringLiteral("Por C.N.P.J"), buscaCnpj_);
    c->addRow(QStringLiteral("Por Nome: "), buscaNome_);
    c->addRow(QStringLiteral("Por C.P.F"), buscaCpf_);
    auto* todos = botaoFornecedor(QStringLiteral("btnTodos"), QStringLiteral("Exibir &Todos"), consulta);
    c->addRow(todos);
    l->addWidget(consulta);
    // textEdited is emitted for typing but not for clear(). The buttons below can therefore empty
    // the three boxes without starting a search for each one.
    connect(buscaCnpj_, &QLineEdit::textEdited, this, [this] { cadastro_->buscarCnpj(buscaCnpj_->valor()); });
    connect(buscaNome_, &QLineEdit::textEdited, this, [this] { cadastro_->buscarNome(buscaNome_->text()); });
    connect(buscaCpf_, &QLineEdit::textEdited, this, [this] { cadastro_->buscarCpf(buscaCpf_->valor()); });
    connect(todos, &QPushButton::clicked, this, [this] {
        buscaCnpj_->clear();
        buscaNome_->clear();
        buscaCpf_->clear();
        cadastro_->exibirTodos();
    });

    auto* ops = new QGroupBox(QStringLiteral(" Operações "), w);
    auto* o = new QHBoxLayout(ops);
    auto* incluir = botaoFornecedor(QStringLiteral("btnIncluir"), QStringLiteral("&Incluir"), ops);
    auto* alterar = botaoFornecedor(QStringLiteral("btnAlterar"), QStringLiteral("&Alterar"), ops);
    auto* excluir = botaoFornecedor(QStringLiteral("btnExcluir"), QStringLiteral("&Excluir"), ops);
    auto* sair = botaoFornecedor(QStringLiteral("btnSair"), QStringLiteral("&Sair"), ops);
    auto* recibo = botaoFornecedor(QStringLiteral("btnRecibo"), QStringLiteral("&Recibo"), ops);
    auto* relacao = botaoFornecedor(QStringLiteral("btnImprimirRelacao"), QStringLiteral("Imprimir Relação"), ops);
    auto* purga =
        botaoFornecedor(QStringLiteral("btnDeletarInvalidos"), QStringLiteral("Deletar CPF/CNPJ Invalidos"), ops);
    auto* atualizar =
        botaoFornecedor(QStringLiteral("btnAtualizarDados"), QStringLiteral("Atualizar Dados Cadastrais"), ops);
    for (QPushButton* b : {incluir, alterar, excluir, sair, recibo, relacao, purga, atualizar})
        o->addWidget(b);
    l->addWidget(ops);
    // Without the right to modify, these four buttons stay disabled. The state is read once, when
    // the page is built; abrirRecibo() asks again before it opens a receipt.
    const bool pode = CadastroFornecedor::podeModificar();
    for (QPushButton* b : {incluir, alterar, excluir, recibo})
        b->setEnabled(pode);
    // A refused inclusion leaves the user on the list. Otherwise the new record is shown first,
    // the type and document boxes are unlocked, since alterar may have locked them, and
    // aplicarTipo() then empties the document and enables the boxes that suit the type.
    connect(incluir, &QPushButton::clicked, this, [this] {
        if (!cadastro_->incluir())
            return;
        buscaCnpj_->clear();
        buscaNome_->clear();
        buscaCpf_->clear();
        vinculo_->atualizar();
        tipo_->setEnabled(true);
        documentoCpf_->setEnabled(true);
        documentoCnpj_->setEnabled(true);
        aplicarTipo();
        alterarData_->setChecked(false);
        // Set directly because toggled is not emitted when the check box was already clear. On the
        // first use nothing else would disable the date.
        dataCad_->setEnabled(false);
        mostrarAba(Manutencao);
    });
    connect(alterar, &QPushButton::clicked, this, [this] {
        if (!cadastro_->alterar())
            return;
        vinculo_->atualizar();
        tipo_->setEnabled(false);
        aplicarTipo();
        // Has to follow aplicarTipo(), which empties both document boxes; in the opposite order
        // the stored document would vanish from the screen.
        documento()->definirValor(cadastro_->documento());
        // Type and document cannot be changed on an existing creditor. A disabled box also makes
        // eventFilter() skip the document check.
        documentoCpf_->setEnabled(false);
        documentoCnpj_->setEnabled(false);
        alterarData_->setChecked(false);
        dataCad_->setEnabled(false);
        mostrarAba(Manutencao);
    });
    connect(excluir, &QPushButton::clicked, this, [this] { cadastro_->excluir(); });
    connect(sair, &QPushButton::clicked, this, &QDialog::accept);
    connect(recibo, &QPushButton::clicked, this, &TFrmFornecedor::abrirRecibo);
    connect(relacao, &QPushButton::clicked, this, [this] {
        TQrRelEmiRelacaoFornecedor rel;
        rel.setRows(consultaRelacaoFornecedores(dm_->database()));
        // "1" is the same output value emitirRecibo() passes for a preview, here with one copy.
        report::emitir(rel, QStringLiteral("1"), {}, 1, this);
    });
    connect(purga, &QPushButton::clicked, this, [this] { cadastro_->deletarInvalidos(); });
    connect(atualizar, &QPushButton::clicked, this, [this] { mostrarAba(Atualizacao); });
    return w;
}

QWidget* TFrmFornecedor::montarManutencao()
{
    auto* w = new QWidget(this);
    auto* l = new QVBoxLayout(w);
    // Created before the fields below, because the texto helper and the later ligar calls tie each
    // box to the record through it.
    vinculo_ = new Vinculador(cadastro_->registro(), this);
    // Identification and address on the left, bank and worker data on the
    // right; each section one column of captions.
    auto* colunas = new QHBoxLayout;
    auto* esquerda = new QVBoxLayout;
    auto* direita = new QVBoxLayout;
    colunas->addLayout(esquerda, 1);
    colunas->addLayout(direita, 1);
    l->addLayout(colunas);
    QVBoxLayout* coluna = esquerda;
    // coluna is captured by reference, so the section goes into whichever column it points to at
    // the time of the call. Reassigning it to direita further down sends the remaining sections to
    // the right side.
    auto secao = [&](const QString& titulo) {
        auto* g = new QGroupBox(titulo, w);
        coluna->addWidget(g);
        return new GradeCampos(g);
    };
    // Creates a text box, names it after its field, adds it to the section and ties it to the
    // record. "RUA" gives a box named "edRUA" tied to the field RUA, so a wrong campo affects both
    // the name and the binding.
    auto texto = [&](GradeCampos* g, const char* campo, const QString& rotulo, int tamanho, bool maiuscula = false) {
        auto* e = nomeado(new EditTexto(maiuscula ? EditTexto::Caixa::Maiuscula : EditTexto::Caixa::Livre, w),
                          QStringLiteral("ed") + QString::fromLatin1(campo));
        e->definirLimite(tamanho); // what is typed past it stays, and is named
        g->adicionar(rotulo, e);
        vinculo_->ligar(e, QString::fromLatin1(campo));
        return e;
    };

    GradeCampos* credor = secao(QStringLiteral(" Credor "));
    nome_ = texto(credor, "NOME", kRotuloNomeCredor, 80, true);
    tipo_ = nomeado(new GrupoRadio(QString(), {QStringLiteral("Pessoa Fisíca"), QStringLiteral("Pessoa Juridica")}, w),
                    QStringLiteral("rgTipoCredor"));
    tipo_->setFlat(true);
    credor->adicionar(QStringLiteral("Tipo do Credor *"), tipo_);
    vinculo_->ligar(tipo_, QStringLiteral("TIPOCREDOR"), {QStringLiteral("1"), QStringLiteral("2")});
    // The group counts from 0 while the record stores "1" or "2": index 1 becomes "2", and any
    // other index becomes "1". The record is changed first because aplicarTipo() reads the type
    // from there and not from the radio buttons.
    connect(tipo_, &GrupoRadio::indiceAlterado, this, [this](int i) {
        cadastro_->definirTipo(i == 1 ? QStringLiteral("2") : QStringLiteral("1"));
        vinculo_->atualizar();
        aplicarTipo();
    });
    // One box for the document: the CPF or the CNPJ mask, by the type.
    documentoCpf_ = nomeado(new EditMascara(kMascaraCpf, w), QStringLiteral("edCPF"));
    documentoCnpj_ = nomeado(new EditMascara(kMascaraCnpj, w), QStringLiteral("edCNPJ"));
    auto* docs = new QHBoxLayout;
    docs->addWidget(documentoCpf_);
    docs->addWidget(documentoCnpj_);
    credor->adicionar(kRotuloDocumentoCredor, docs);
    documentoCnpj_->hide(); // a new creditor is a person until the type says otherwise
    // The filter lets eventFilter() check the document when the focus leaves either box.
    documentoCpf_->installEventFilter(this);
    documentoCnpj_->installEventFilter(this);
    inscMun_ = texto(credor, "INSCMUN", QStringLiteral("Insc. Municipal"), 20);
    inscEst_ = texto(credor, "INSCEST", QStringLiteral("Insc. Estadual"), 20);

    GradeCampos* endereco = secao(QStringLiteral(" Endereço "));
    texto(endereco, "RUA", QStringLiteral("Rua"), 50);
    texto(endereco, "NUMERO", QStringLiteral("Número"), 5);
    texto(endereco, "BAIRRO", QStringLiteral("Bairro"), 30);
    texto(endereco, "CIDADE", QStringLiteral("Cidade"), 30);
    // The state: one of the list, none when not known.
    auto* uf = nomeado(new QComboBox(w), QStringLiteral("cbUF"));
    uf->addItem(QString());
    uf->addItems(SiglasEstados());
    endereco->adicionar(QStringLiteral("UF"), uf);
    vinculo_->ligar(uf, QStringLiteral("UF"));
    auto* cep = nomeado(new EditMascara(QStringLiteral("99.999-999"), w), QStringLiteral("edCEP"));
    endereco->adicionar(QStringLiteral("CEP"), cep);
    vinculo_->ligar(cep, QStringLiteral("CEP"));
    texto(endereco, "TELEFONE", QStringLiteral("Telefone"), 10);
    texto(endereco, "FAX", QStringLiteral("Fax"), 10);
    texto(endereco, "EMAIL", QStringLiteral("Email"), 80);

    coluna = direita;
    GradeCampos* banco = secao(QStringLiteral(" Conta Bancária "));
    texto(banco, "BANCO", QStringLiteral("Banco"), 3);
    texto(banco, "AGENCIA", QStringLiteral("Agência"), 5);
    texto(banco, "CONTA", QStringLiteral("Conta"), 12);

    GradeCampos* trabalhador = secao(QStringLiteral(" Trabalhador (SEFIP) "));
    ctps_ = texto(trabalhador, "CTPS", QStringLiteral("Número CTPS"), 7);
    serie_ = texto(trabalhador, "SERIE", QStringLiteral("Série CTPS"), 5);
    pis_ = texto(trabalhador, "PISPASEP", QStringLiteral("PIS/PASEP"), 11);
    // The pattern accepts from 0 to 11 digits, so a number can be typed step by step and the box
    // can be left empty. The validator stops letters, not short numbers; sairPis() is called when
    // the focus leaves.
    pis_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,11}")), pis_));
    pis_->installEventFilter(this);
    cbo_ = nomeado(new ComboLookup(w), QStringLiteral("cbCBO"));
    // The lookup table is given before the box is tied to the record, as is done for the category
    // below.
    cbo_->configurar(dm_->cdsTCBOSEFIP, QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO"));
    trabalhador->adicionar(QStringLiteral("CBO"), cbo_);
    vinculo_->ligar(cbo_, QStringLiteral("CBO"));
    categoria_ = nomeado(new ComboLookup(w), QStringLiteral("cbCategoria"));
    categoria_->configurar(dm_->cdsTBCATEGORIA_TRAB, QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO"));
    trabalhador->adicionar(QStringLiteral("Categoria"), categoria_);
    direita->addStretch();
    vinculo_->ligar(categoria_, QStringLiteral("CATEGORIA"));

    alterarData_ =
        nomeado(new QCheckBox(QStringLiteral("Alterar data de cadastro"), w), QStringLiteral("chkAlterarData"));
    dataCad_ = nomeado(new EditData(w), QStringLiteral("edDataCad"));
    ajustarLargura(dataCad_);
    vinculo_->ligar(dataCad_, QStringLiteral("DATACAD"));
    connect(alterarData_, &QCheckBox::toggled, dataCad_, &QWidget::setEnabled);
    auto* rodape = new QHBoxLayout;
    rodape->addWidget(alterarData_);
    rodape->addWidget(dataCad_);
    rodape->addSpacing(24);
    rodape->addWidget(new QLabel(QStringLiteral("* Informações Obrigatorias"), w));
    rodape->addStretch();
    auto* gravar = botaoFornecedor(QStringLiteral("btnGravar"), QStringLiteral("&Gravar"), w);
    auto* cancelar = botaoFornecedor(QStringLiteral("btnCancelar"), QStringLiteral("&Cancelar"), w);
    rodape->addWidget(gravar);
    rodape->addWidget(cancelar);
    l->addStretch();
    l->addLayout(rodape);
    esquerda->addStretch();
    connect(gravar, &QPushButton::clicked, this, &TFrmFornecedor::gravar);
    connect(cancelar, &QPushButton::clicked, this, [this] {
        cadastro_->cancelar();
        mostrarAba(Lista);
    });
    return w;
}

// Adapts the page to the type held in the record. Type "2" enables the state registration and
// shows the CNPJ box; any other value, an empty one included, enables the worker fields and shows
// the CPF box. Both document boxes are emptied, so a number typed for one type does not remain
// under the other, and a caller that needs the stored document must write it back afterwards.
void TFrmFornecedor::aplicarTipo()
{
    const bool empresa = cadastro_->texto(QStringLiteral("TIPOCREDOR")) == QLatin1String("2");
    for (QWidget* p : std::initializer_list<QWidget*>{pis_, ctps_, serie_, cbo_, categoria_})
        p->setEnabled(!empresa);
    inscEst_->setEnabled(empresa);
    documentoCpf_->setVisible(!empresa);
    documentoCnpj_->setVisible(empresa);
    documentoCpf_->clear();
    documentoCnpj_->clear();
}

// Gives the box that matches the record's type by the same test as aplicarTipo(), so reading,
// checking and focusing the document all reach the visible one.
EditMascara* TFrmFornecedor::documento() const
{
    return cadastro_->texto(QStringLiteral("TIPOCREDOR")) == QLatin1String("2") ? documentoCnpj_ : documentoCpf_;
}

// Saves the record and, when that fails, decides where the user continues. The document boxes are
// not tied to vinculo_, so their value is handed to cadastro_ before saving and read back after a
// failure, together with the other fields.
void TFrmFornecedor::gravar()
{
    vinculo_->conferir();
    cadastro_->definirDocumento(documento()->valor());
    if (cadastro_->gravar()) {
        mostrarAba(Lista);
        return;
    }
    documento()->definirValor(cadastro_->documento());
    vinculo_->atualizar();
    // A failed save may also have left edit mode. There is then nothing to correct on this page,
    // and the list is shown.
    if (cadastro_->modo() == CadastroFornecedor::Modo::Lista) {
        mostrarAba(Lista);
        return;
    }
    // Puts the focus on the refused field. The CEP box has no member, so it is found by object
    // name; renaming "edCEP" would leave a null pointer here. For other field names the focus does
    // not move.
    if (cadastro_->campoRecusado() == QLatin1String("NOME"))
        focarCampoRecusado(nome_);
    else if (cadastro_->campoRecusado() == QLatin1String("CPFCNPJ"))
        focarCampoRecusado(documento());
    else if (cadastro_->campoRecusado() == QLatin1String("CEP"))
        focarCampoRecusado(findChild<EditMascara*>(QStringLiteral("edCEP")));
}

QWidget* TFrmFornecedor::montarRecibo()
{
    auto* w = new QWidget(this);
    auto* l = new QVBoxLayout(w);
    auto* emissao = new QGroupBox(QStringLiteral(" Emissão do Recibo "), w);
    auto* f = new QFormLayout(emissao);
    reciboData_ = nomeado(new EditMascara(kMascaraData, emissao), QStringLiteral("edDataEmissao"));
    reciboNome_ = nomeado(new QLabel(emissao), QStringLiteral("lblNome"));
    reciboEndereco_ = nomeado(new QLabel(emissao), QStringLiteral("lblEndereco"));
    reciboCidade_ = nomeado(new QLabel(emissao), QStringLiteral("lblCidade"));
    reciboDocumento_ = nomeado(new QLabel(emissao), QStringLiteral("lblDocumento"));
    rotuloDocumento_ = new QLabel(QStringLiteral("Documento:"), emissao);
    f->addRow(QStringLiteral("Data de Emissão:"), reciboData_);
    f->addRow(QStringLiteral("Nome:"), reciboNome_);
    f->addRow(QStringLiteral("Endereço:"), reciboEndereco_);
    f->addRow(QStringLiteral("Cidade:"), reciboCidade_);
    f->addRow(rotuloDocumento_, reciboDocumento_);
    auto* historico = nomeado(new QPlainTextEdit(emissao), QStringLiteral("mmHistorico"));
    f->addRow(QStringLiteral("Histórico do Recibo"), historico);
    l->addWidget(emissao);

    // A second Vinculador, tied to cdsTBRecibo, keeps the receipt's fields apart from those of the
    // creditor record.
    vinculoRecibo_ = new Vinculador(dm_->cdsTBRecibo, this);
    vinculoRecibo_->ligar(historico, QStringLiteral("HISTORICO"));
    auto* calculos = new QGroupBox(QStringLiteral(" Cálculos "), w);
    auto* g = new QGridLayout(calculos);
    auto* bruto = nomeado(new EditDinheiro(calculos), QStringLiteral("edValorBruto"));
    g->addWidget(new QLabel(QStringLiteral("Valor Bruto:"), calculos), 0, 0);
    g->addWidget(bruto, 0, 2);
    vinculoRecibo_->ligar(bruto, QStringLiteral("VALOR"));
    // One row per deduction, placed at i + 1 because row 0 holds the gross value. For i = 2 the
    // row is 3, the label INSS and the boxes edPercentual2 and edDeducao2. The amount is tied to
    // the receipt; the percentage is not, and reaches it through percentual() when the focus
    // leaves the box.
    for (int i = 0; i < 5; ++i) {
        percentuais_[std::size_t(i)] =
            nomeado(new QLineEdit(QStringLiteral("0,00"), calculos), QStringLiteral("edPercentual%1").arg(i));
        auto* valor = nomeado(new EditDinheiro(calculos), QStringLiteral("edDeducao%1").arg(i));
        vinculoRecibo_->ligar(valor, kColunasDeducao[std::size_t(i)]);
        g->addWidget(new QLabel(kRotulosDeducao[i], calculos), i + 1, 0);
        g->addWidget(percentuais_[std::size_t(i)], i + 1, 1);
        g->addWidget(valor, i + 1, 2);
        percentuais_[std::size_t(i)]->installEventFilter(this);
    }
    l->addWidget(calculos);

    auto* hist = new QGroupBox(QStringLiteral("Histórico de Empenho"), w);
    auto* h = new QHBoxLayout(hist);
    empenho_ = nomeado(new QLineEdit(hist), QStringLiteral("edEmpenho"));
    empenho_->setMaxLength(7);
    auto* copiar = botaoFornecedor(QStringLiteral("btnCopiar"), QStringLiteral("Copiar"), hist);
    h->addWidget(empenho_);
    h->addWidget(copiar);
    l->addWidget(hist);
    // copiarEmpenho() works on the data, so the bound boxes have to be refreshed to show what
    // changed.
    connect(copiar, &QPushButton::clicked, this, [this] {
        recibo_->copiarEmpenho(empenho_->text());
        vinculoRecibo_->atualizar();
    });

    auto* impressao = new QGroupBox(QStringLiteral(" Impressão "), w);
    auto* i = new QHBoxLayout(impressao);
    copias_ = nomeado(new QLineEdit(QStringLiteral("2"), impressao), QStringLiteral("edCopias"));
    auto* visualizar = botaoFornecedor(QStringLiteral("btnVisualizar"), QStringLiteral("Vis&ualizar"), impressao);
    auto* imprimir = botaoFornecedor(QStringLiteral("btnImprimir"), QStringLiteral("I&mprimir"), impressao);
    i->addWidget(new QLabel(QStringLiteral("Nº de Cópias:"), impressao));
    i->addWidget(copias_);
    i->addWidget(visualizar);
    i->addWidget(imprimir);
    l->addWidget(impressao);
    connect(visualizar, &QPushButton::clicked, this, [this] { emitirRecibo(false); });
    connect(imprimir, &QPushButton::clicked, this, [this] { emitirRecibo(true); });
    auto* voltar = botaoFornecedor(QStringLiteral("btnVoltar"), QStringLiteral("&Voltar"), w);
    l->addWidget(voltar);
    connect(voltar, &QPushButton::clicked, this, [this] {
        recibo_->voltar();
        cadastro_->exibirTodos();
        mostrarAba(Lista);
    });
    return w;
}

// Opens a receipt for the creditor on the current row of the list. An empty list has no code to
// read, and a false result from abrir() keeps the user on the list. The labels are filled from
// dados(), and the boxes not tied to the receipt are reset by hand, or they would still show the
// previous receipt's percentages, date and commitment number.
void TFrmFornecedor::abrirRecibo()
{
    if (!CadastroFornecedor::podeModificar() || cadastro_->lista().isEmpty())
        return;
    if (!recibo_->abrir(int(cadastro_->lista().value(QStringLiteral("CODIGO")).asInteger())))
        return;
    const DadosRecibo& d = recibo_->dados();
    reciboNome_->setText(d.nome);
    reciboEndereco_->setText(d.endereco);
    reciboCidade_->setText(d.cidade);
    reciboDocumento_->setText(d.documento);
    rotuloDocumento_->setText(d.rotuloDocumento);
    for (QLineEdit* p : percentuais_)
        p->setText(QStringLiteral("0,00"));
    reciboData_->clear();
    empenho_->clear();
    copias_->setText(QStringLiteral("2"));
    vinculoRecibo_->atualizar();
    mostrarAba(Recibo);
    reciboData_->setFocus();
}

// Applies the percentage typed for one deduction, from 0 to 4, to the receipt. Text that does not
// parse, such as "abc", counts as a default Currency. The box is then rewritten with two decimals,
// so the user sees the value that was used, and the refresh shows the amounts again.
void TFrmFornecedor::percentual(int deducao)
{
    const Currency pct = Currency::parse(percentuais_[std::size_t(deducao)]->text()).value_or(Currency());
    recibo_->aplicarPercentual(Deducao(deducao), pct);
    percentuais_[std::size_t(deducao)]->setText(pct.format(u"#0.00"));
    vinculoRecibo_->atualizar();
}

void TFrmFornecedor::emitirRecibo(bool imprimir)
{
    bool ok = false;
    const int copias = copias_->text().toInt(&ok);
    // The number of copies matters for printing alone. With "2a" in the box toInt fails: printing
    // stops with the message, while a preview goes on with one copy.
    if (imprimir && !ok) {
        ui().error(QStringLiteral("'%1' is not a valid integer value").arg(copias_->text()));
        return;
    }
    try {
        // The receipt is saved for a preview as well as for printing, and the layout is built from
        // what gravar() returns. If saving throws, emitir is not reached and no receipt comes out.
        TQr_Relatorio_Recibo layout(recibo_->gravar(reciboData_->text()));
        report::emitir(layout, imprimir ? QStringLiteral("0") : QStringLiteral("1"), {}, imprimir ? copias : 1, this);
    } catch (const db::DbError& e) {
        ui().error(QStringLiteral("O recibo não foi gravado: ") + db::motivoFalhaBanco(e));
    } catch (const std::exception& e) {
        ui().error(QString::fromUtf8(e.what()));
    }
    // Reached after success and after a caught failure alike, so the boxes show the receipt as it
    // now stands.
    vinculoRecibo_->atualizar();
}

QWidget* TFrmFornecedor::montarAtualizacao()
{
    auto* w = new QWidget(this);
    auto* l = new QVBoxLayout(w);
    auto* g = new QGridLayout;
    g->addWidget(new QLabel(QStringLiteral("Coluna \"A\""), w), 0, 0);
    g->addWidget(new QLabel(QStringLiteral("CPF/CNPJ"), w), 0, 1);
    // Column A is fixed as the document; the loop offers the six columns after it. i = 0 gives "B"
    // and i = 5 gives "G", and each combo starts on the field with the same index, so the initial
    // proposal does not repeat a field.
    for (int i = 0; i < 6; ++i) {
        const QString letra = QString(QChar(u'B' + i));
        colunas_[std::size_t(i)] = nomeado(new QCheckBox(QStringLiteral("Coluna \"%1\"").arg(letra), w),
                                           QStringLiteral("chkColuna%1").arg(letra));
        campos_[std::size_t(i)] = nomeado(new QComboBox(w), QStringLiteral("cbColuna%1").arg(letra));
        campos_[std::size_t(i)]->addItems(kCamposAtualizaveis);
        campos_[std::size_t(i)]->setCurrentIndex(i);
        g->addWidget(colunas_[std::size_t(i)], i + 1, 0);
        g->addWidget(campos_[std::size_t(i)], i + 1, 1);
    }
    l->addLayout(g);
    cabecalho_ = nomeado(new QCheckBox(QStringLiteral("Primeira linha da planilha é o cabeçalho "), w),
                         QStringLiteral("chkCabecalho"));
    cabecalho_->setChecked(true);
    l->addWidget(cabecalho_);
    progresso_ = nomeado(new QProgressBar(w), QStringLiteral("Gauge1"));
    l->addWidget(progresso_);
    for (const char* nota : {"ATENÇÃO:",
                             "Certifique-se que, na planilha, os campos numéricos contenham apenas números (sem "
                             "pontos, vírgula e outros); ",
                             "O campo CATEGORIA deve conter dois dígitos, e o campo CBO deve conter cinco dígitos;",
                             "Entre as linhas não pode haver linhas em branco;",
                             "O número do PIS/PASEP, assim como CBO e CATEGORIA serão validados pelo sistema, e em "
                             "caso de inconsistência não serão atualizados.",
                             "O número do PIS/PASEP deverá conter onze dígitos;",
                             "O campo CPF/CNPJ deve conter 14 dígitos; um CPF é escrito com três zeros à esquerda."})
        l->addWidget(new QLabel(QString::fromUtf8(nota), w));
    auto* botoes = new QHBoxLayout;
    auto* atualizar = botaoFornecedor(QStringLiteral("btnAtualizar"), QStringLiteral("&Atualizar"), w);
    auto* cancelar = botaoFornecedor(QStringLiteral("btnCancelarAtualizacao"), QStringLiteral("&Cancelar"), w);
    botoes->addWidget(atualizar);
    botoes->addWidget(cancelar);
    l->addLayout(botoes);
    connect(atualizar, &QPushButton::clicked, this, [this] {
        // The field is copied for each column, ticked or not; marcada tells which ones the user
        // chose.
        ColunasPlanilha c;
        for (std::size_t i = 0; i < 6; ++i) {
            c.marcada[i] = colunas_[i]->isChecked();
            c.campo[i] = campos_[i]->currentText();
        }
        cadastro_->atualizarDadosCadastrais(c, cabecalho_->isChecked(), [this](int atual, int maximo) {
            // The maximum goes first because QProgressBar ignores a value beyond its range: with
            // the maximum still at 100, a value of 120 out of 250 would not be shown.
            progresso_->setMaximum(maximo);
            progresso_->setValue(atual);
        });
        progresso_->reset();
    });
    connect(cancelar, &QPushButton::clicked, this, [this] {
        cadastro_->cancelar();
        mostrarAba(Lista);
    });
    return w;
}

// Picks a creditor for the caller and closes the window. linha counts from 0 and the record number
// from 1, so row 0 moves to record 1. The range test also covers the row -1 that an invalid index
// gives when the grid has no current cell.
void TFrmFornecedor::escolherLinha(int linha)
{
    if (!escolha_ || linha < 0 || linha >= cadastro_->lista().recordCount())
        return;
    cadastro_->lista().setRecNo(linha + 1);
    CodigoFornecedorGravado() = cadastro_->lista().value(QStringLiteral("CODIGO")).asInt();
    accept();
}

bool TFrmFornecedor::eventFilter(QObject* alvo, QEvent* evento)
{
    if (alvo == grade_ && evento->type() == QEvent::KeyPress && escolha_) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            escolherLinha(grade_->currentIndex().row());
            // The key stops here, so neither the grid nor the dialog's default button reacts to
            // the same Enter.
            return true;
        }
    }
    if (evento->type() == QEvent::FocusOut) {
        // Just the box in use for the current type is checked, and not when it is empty or locked
        // by alterar. The value goes into cadastro_ first because verificarDocumento() takes no
        // argument and depends on what is held there.
        if (alvo == documento() && documento()->isEnabled() && !documento()->valor().isEmpty()) {
            cadastro_->definirDocumento(documento()->valor());
            cadastro_->verificarDocumento();
        } else if (alvo == pis_) {
            cadastro_->sairPis();
            vinculo_->atualizar();
        } else {
            // The position found is the deduction number percentual() expects; other watched
            // widgets match nothing here.
            for (int i = 0; i < 5; ++i)
                if (alvo == percentuais_[std::size_t(i)])
                    percentual(i);
        }
    }
    // Focus events are passed on after the work above, so the boxes still handle the loss of focus
    // themselves.
    return JanelaModal::eventFilter(alvo, evento);
}

} // namespace tavrin
