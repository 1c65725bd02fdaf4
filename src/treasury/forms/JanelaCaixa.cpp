/*
 * Runs a cash-entry window with two tabs, the list and the entry form, of which one at a time is
 * visible and enabled. estado_ tells the mode: incluir and alterar set it and open the form, while
 * gravar and cancelar go back through mostrarLista. novaEntrada, carregarEntrada, gravarEntrada
 * and excluirLinha do the work particular to an entry, and cfg_ selects the optional controls,
 * columns and refusals. Each read of the list goes through listar, which builds the query anew
 * from the filter controls.
 */
#include "treasury/forms/JanelaCaixa.h"

#include "core/CurrencyFormat.h"
#include "core/Mensagens.h"
#include "core/Contexto.h"
#include "core/Funcoes.h"
#include "core/Interaction.h"
#include "db/DbError.h"
#include "core/ValoresExecucao.h"
#include "kit/Calculadora.h"
#include "kit/Mascaras.h"
#include "kit/forms/CorpoRolavel.h"
#include "kit/forms/EditCodigo.h"
#include "kit/forms/EditData.h"
#include "kit/forms/EditDinheiro.h"
#include "kit/forms/GradeCampos.h"
#include "kit/forms/EditMascara.h"
#include "kit/forms/GradeDataset.h"
#include "kit/forms/GrupoRadio.h"
#include "kit/forms/SaidaCampo.h"
#include "registries/CadastroFornecedor.h"
#include "registries/forms/TFrmFornecedor.h"
#include "shell/Bancos.h"
#include "shell/ListaCodigos.h"
#include "shell/forms/TFrmPesquisaGeral.h"
#include "treasury/forms/DetalheFonte.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QToolButton>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace tavrin {

namespace {

// The list's columns, in order, with their captions and formats; then the
// columns the frame reads but does not show.
struct ColunaLista {
    const char* campo;
    db::FieldType tipo;
    const char* legenda; // nullptr: hidden
    const char* formato;
};
using T = db::FieldType;
// formato may be empty but must not be null, because declararColunas looks at its first character.
// Hidden columns still matter: excluir reads DATACAD for its date rule.
const ColunaLista kColunas[] = {
    {"CODIGO", T::Integer, "Controle", "0000000"},
    {"CODCONTA", T::Integer, "Conta Banco", "00000"},
    {"CHAVE", T::Integer, "Contra Part.", "00000"},
    {"TPPAGO", T::String, "Fonte", ""},
    {"VALOR", T::Currency, "Valor  -  R$", "#,##0.00"},
    {"RD", T::Integer, "R/D", ""},
    {"OE", T::Integer, "O/E/T/C", ""},
    {"RETENCAO", T::String, "Retenção", ""},
    {"NOME", T::String, "Fornecedor", ""},
    {"NEMP", T::Integer, "Nº Empenho", ""},
    {"VL_EMP", T::Currency, "Valor Empenho R$", "#,##0.00"},
    {"PARCELA", T::Integer, "Parcela", ""},
    {"CODRECEITA", T::String, "Receita", ""},
    {"NEMP_RP", T::Integer, "Nº Emp. RP", ""},
    {"ANO_RP", T::String, "Ano Emp. RP", ""},
    {"CHEQUE", T::String, "Cheque", ""},
    {"DOC_DEBAUT", T::String, "Doc. Deb.Aut.", ""},
    {"DATAMOV", T::Date, "Data ", "dd/MM/yyyy"},
    {"TPLANCAMENTO", T::Integer, "Tipo Lançamento", ""},
    {"DATANF", T::Date, "Data NF", "dd/MM/yyyy"},
    {"NUMERONF", T::String, "Número NF", ""},
    {"SERIENF", T::String, "Série NF", ""},
    {"ID", T::LargeInt, "Identificado", ""},
    {"ESTORNO_ID", T::LargeInt, "Ident. Estornado", ""},
    {"FORNECEDOR", T::String, nullptr, ""},
    {"DATACAD", T::Date, nullptr, ""},
    {"DOC", T::String, nullptr, ""},
    {"COMPLEMENTO", T::String, nullptr, ""},
    {"HISTORICO", T::String, nullptr, ""},
    {"FT_EXERCICIO", T::Integer, nullptr, ""},
    {"TIPO_LAN_REC", T::Integer, nullptr, ""},
    {"DETALHE_FT", T::String, nullptr, ""},
    {"COMPETENCIA_REF", T::String, nullptr, ""},
    {"ANO_REF_EXTRA", T::String, nullptr, ""},
    {"MMAA", T::String, nullptr, ""},
    {"DC", T::String, nullptr, ""},
};

// Serves the first choice of the order combo and also any index outside its list.
const QString kOrdemPadrao = QStringLiteral(" order by c.datamov, c.codigo");

QPushButton* botao(const QString& texto, const char* nome, QWidget* dono)
{
    auto* b = new QPushButton(texto, dono);
    b->setObjectName(QString::fromLatin1(nome));
    // In a dialog, push buttons are auto-default unless told otherwise, and Enter in an edit would
    // then press one of them.
    b->setAutoDefault(false);
    return b;
}

} // namespace

bool nivelCaixaPermitido()
{
    return nivelPodeLancar(ctx().NivelAcesso);
}

void recusarNivelCaixa()
{
    ui().error(kMsgNivelSemAcesso);
}

// The mode is 2 only when the execution's entry type is exactly "2"; any other text, an empty one
// included, gives 1. listar passes it on as a filter.
JanelaCaixa::JanelaCaixa(ConfiguracaoJanelaCaixa cfg, QWidget* parent)
    : JanelaModal(parent),
      cfg_(std::move(cfg)),
      banco_(BancoAno()),
      modo_(valoresExecucao().TipoLancamentoExecucao == QLatin1String("2") ? 2 : 1),
      lista_(QStringLiteral("cdsExibirCaixa"), &banco_)
{
    setWindowTitle(cfg_.titulo);
    lista_.setReadOnly(true);
    // Done before montarLista builds the grid on this dataset, so captions, formats and visibility
    // are already set.
    declararColunas();
    paginas_ = new QTabWidget(this);
    paginas_->setObjectName(QStringLiteral("PageControl1"));
    // The order fixes the tab indexes: the list becomes 0 and the entry 1, the numbers
    // mostrarLista and mostrarEntrada use.
    montarLista();
    montarEntrada();
    auto* v = new QVBoxLayout(this);
    v->addWidget(paginas_);
    resize(900, 600);
}

// Members such as lista_ are destroyed before the QWidget base deletes its children, so without an
// explicit delete the grid would outlive its dataset.
JanelaCaixa::~JanelaCaixa()
{
    // The grid reads the list's fields until it goes: it goes first.
    delete paginas_;
}

// Creates all the controls first and connects the filters last, since listar reads nearly all of
// them. Which filters exist depends on cfg_.
void JanelaCaixa::montarLista()
{
    abaLista_ = new QWidget(this);
    abaLista_->setObjectName(QStringLiteral("TabLista"));
    auto* v = new QVBoxLayout(abaLista_);
    if (!cfg_.rotuloEstorno.isEmpty() && estorno()) {
        auto* vermelho = new QLabel(cfg_.rotuloEstorno, abaLista_);
        vermelho->setObjectName(QStringLiteral("lbEstorno"));
        vermelho->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
        v->addWidget(vermelho);
    }
    grade_ = new GradeDataset(lista_, abaLista_);
    grade_->setObjectName(QStringLiteral("DBGrid1"));
    v->addWidget(grade_, 1);

    auto* botoes = new QHBoxLayout;
    btIncluir_ = botao(QStringLiteral("&Incluir"), "BitBtn3", abaLista_);
    auto* btAlterar = botao(QStringLiteral("&Alterar"), "BitBtn4", abaLista_);
    auto* btExcluir = botao(QStringLiteral("&Excluir"), "BitBtn6", abaLista_);
    auto* btSair = botao(QStringLiteral("&Sair"), "BitBtn7", abaLista_);
    for (QPushButton* b : {btIncluir_, btAlterar, btExcluir, btSair})
        botoes->addWidget(b);
    if (cfg_.tipoDocumento > 0) {
        auto* b = botao(QStringLiteral("Imprimir"), "SpeedButton2", abaLista_);
        connect(b, &QPushButton::clicked, this, &JanelaCaixa::imprimir);
        botoes->addWidget(b);
    }
    if (cfg_.extratoBancario) {
        auto* b = botao(QStringLiteral("Extrato Bancário"), "SpeedButton3", abaLista_);
        connect(b, &QPushButton::clicked, this, &JanelaCaixa::extratoBancario);
        botoes->addWidget(b);
    }
    botoes->addStretch();
    v->addLayout(botoes);
    connect(btIncluir_, &QPushButton::clicked, this, &JanelaCaixa::incluir);
    connect(btAlterar, &QPushButton::clicked, this, &JanelaCaixa::alterar);
    connect(btExcluir, &QPushButton::clicked, this, &JanelaCaixa::excluir);
    connect(btSair, &QPushButton::clicked, this, &QDialog::reject);

    auto* filtros = new QHBoxLayout;
    auto* consultas = new QGroupBox(QStringLiteral("Consultas"), abaLista_);
    auto* fc = new QFormLayout(consultas);
    controle_ = new QLineEdit(consultas);
    controle_->setObjectName(QStringLiteral("MaskEdit1"));
    controle_->setMaxLength(6);
    codigoFiltro_ = new QLineEdit(consultas);
    codigoFiltro_->setObjectName(QStringLiteral("MaskEdit2"));
    contaFiltro_ = new QLineEdit(consultas);
    contaFiltro_->setObjectName(QStringLiteral("MaskEdit3"));
    fc->addRow(QStringLiteral("Controle"), controle_);
    fc->addRow(cfg_.rotuloCodigo, codigoFiltro_);
    // The three extra edits are created only for this search, so other code must test cfg_ or the
    // pointer before using them. contaFiltro_ exists in both cases, here hidden, because listar
    // reads it unconditionally.
    if (cfg_.buscaPagamentoRP) {
        const auto filtro = [&](const QString& rotulo, const char* nome, int tamanho) {
            auto* e = new QLineEdit(consultas);
            e->setObjectName(QString::fromLatin1(nome));
            e->setMaxLength(tamanho);
            fc->addRow(rotulo, e);
            return e;
        };
        codigoFiltro_->setMaxLength(7);
        anoFiltro_ = filtro(QStringLiteral("Ano"), "MaskEditAno", 4);
        chequeFiltro_ = filtro(QStringLiteral("Cheque"), "MaskEditCheque", 6);
        debAutFiltro_ = filtro(QStringLiteral("Deb. Aut."), "MaskEditDebAut", 11);
        contaFiltro_->hide();
    } else {
        fc->addRow(cfg_.rotuloConta, contaFiltro_);
    }
    auto* buscar = botao(QStringLiteral("Pesquisar"), "BitBtn1", consultas);
    tipoFiltro_ = new QComboBox(consultas);
    tipoFiltro_->setObjectName(QStringLiteral("ComboBox1"));
    // Index 0 means no condition, so choice n of the combo corresponds to condicoesTipo[n - 1] in
    // listar.
    tipoFiltro_->addItem(QStringLiteral("Todos os Lançamentos"));
    tipoFiltro_->addItems(cfg_.filtrosTipo);
    tipoFiltro_->setEnabled(cfg_.filtroTipoAtivo && !cfg_.filtrosTipo.isEmpty() && !estorno());
    fc->addRow(buscar, tipoFiltro_);
    filtros->addWidget(consultas);

    auto* ordenar = new QGroupBox(QStringLiteral(" Ordenar por... "), abaLista_);
    auto* vo = new QVBoxLayout(ordenar);
    ordem_ = new QComboBox(ordenar);
    ordem_->setObjectName(QStringLiteral("ComboBox2"));
    // The positions must match the array ordens in listar; the third takes its clause from
    // cfg_.ordemCodigo.
    ordem_->addItems({QStringLiteral("Data"), QStringLiteral("Código"), cfg_.rotuloOrdemCodigo,
                      QStringLiteral("Fornecedor"), QStringLiteral("Valor")});
    vo->addWidget(ordem_);
    vo->addStretch();
    filtros->addWidget(ordenar);

    auto* fornecedor = new QGroupBox(QStringLiteral(" Filtrar por Fornecedor "), abaLista_);
    auto* ff = new QFormLayout(fornecedor);
    nome_ = new QLineEdit(fornecedor);
    nome_->setObjectName(QStringLiteral("MaskEdit4"));
    nome_->setMaxLength(50);
    ff->addRow(QStringLiteral("Nome"), nome_);
    auto* radios = new QHBoxLayout;
    cpf_ = new QRadioButton(QStringLiteral("CPF"), fornecedor);
    cpf_->setObjectName(QStringLiteral("RadioButton1"));
    cnpj_ = new QRadioButton(QStringLiteral("CNPJ"), fornecedor);
    cnpj_->setObjectName(QStringLiteral("RadioButton2"));
    cpf_->setChecked(true);
    radios->addWidget(cpf_);
    radios->addWidget(cnpj_);
    documento_ = new EditMascara(kMascaraCpf, fornecedor);
    documento_->setObjectName(QStringLiteral("MaskEdit5"));
    radios->addWidget(documento_);
    ff->addRow(radios);
    filtros->addWidget(fornecedor);
    v->addLayout(filtros);

    // A control number is looked up among the rows already loaded. If it is there, the cursor
    // stays on it and nothing is read; if not, the search goes on to listar with the other
    // filters, which do not include the control number.
    connect(buscar, &QPushButton::clicked, this, [this] {
        const QString controle = controle_->text().trimmed();
        if (!controle.isEmpty()) {
            if (!somenteDigitos(controle)) {
                ui().error(kMsgCodigoNumerico);
                return;
            }
            // Walking the dataset moves its cursor, so returning from inside the loop is what
            // selects the row.
            for (lista_.first(); !lista_.eof(); lista_.next())
                if (lista_.value(QStringLiteral("CODIGO")).asInt() == controle.toInt())
                    return;
        }
        // In windows configured this way a typed code replaces the account filter instead of being
        // combined with it.
        if (cfg_.codigoSubstituiConta && !codigoFiltro_->text().trimmed().isEmpty())
            contaFiltro_->clear();
        listar();
    });
    // Connected after the combos are filled: adding the first item moves the index from -1 to 0,
    // which would call listar before the name and document edits exist.
    connect(tipoFiltro_, &QComboBox::currentIndexChanged, this, [this] { listar(); });
    connect(ordem_, &QComboBox::currentIndexChanged, this, [this] { listar(); });
    connect(nome_, &QLineEdit::textChanged, this, [this](const QString& t) {
        // setText emits textChanged again, and that nested call, now in capitals, does the
        // listing. Returning here avoids reading the list twice for one keystroke.
        if (t != t.toUpper()) {
            nome_->setText(t.toUpper());
            return;
        }
        listar();
    });
    connect(documento_, &QLineEdit::textChanged, this, [this] { listar(); });
    const auto mascara = [this] { documento_->trocarMascara(cpf_->isChecked() ? kMascaraCpf : kMascaraCnpj); };
    // One connection is enough: the two radio buttons exclude each other, so cpf_ toggles
    // whichever of them is clicked.
    connect(cpf_, &QRadioButton::toggled, this, mascara);
    paginas_->addTab(abaLista_, cfg_.legendaLista);
}

// Lays out the frame of the form: the labels and the field panel inside the scrolling body, the
// buttons below it. formulario_ is left without rows here.
void JanelaCaixa::montarEntrada()
{
    abaEntrada_ = new QWidget(this);
    abaEntrada_->setObjectName(QStringLiteral("TabEntrada"));
    auto* v = new QVBoxLayout(abaEntrada_);
    // The fields scroll; "&Gravar" and "&Cancelar" stay in view.
    auto* corpo = new QWidget;
    auto* vc = new QVBoxLayout(corpo);
    vc->setContentsMargins(0, 0, 0, 0);
    lbTpLancamento_ = new QLabel(corpo);
    lbTpLancamento_->setObjectName(QStringLiteral("lbTpLancamento"));
    vc->addWidget(lbTpLancamento_);
    auto* controle = new QGroupBox(QStringLiteral("Controle*"), corpo);
    auto* hc = new QHBoxLayout(controle);
    lbControle_ = new QLabel(controle);
    lbControle_->setObjectName(QStringLiteral("Controle"));
    hc->addWidget(lbControle_);
    vc->addWidget(controle);
    auto* campos = new QWidget(corpo);
    campos->setObjectName(QStringLiteral("pnCampos"));
    formulario_ = new GradeCampos(campos);
    vc->addWidget(campos);
    vc->addStretch();
    v->addWidget(new CorpoRolavel(corpo, abaEntrada_), 1);
    auto* botoes = new QHBoxLayout;
    auto* gravarBt = botao(QStringLiteral("&Gravar"), "BitBtn5", abaEntrada_);
    btCancelar_ = botao(QStringLiteral("&Cancelar"), "BitBtn8", abaEntrada_);
    botoes->addWidget(gravarBt);
    botoes->addWidget(btCancelar_);
    botoes->addStretch();
    botoes->addWidget(new QLabel(QStringLiteral("* Informações Obrigatorias"), abaEntrada_));
    lbTeclas_ = new QLabel(QStringLiteral("F1 - Localizar contas"), abaEntrada_);
    lbTeclas_->setObjectName(QStringLiteral("lbTeclas"));
    botoes->addWidget(lbTeclas_);
    v->addLayout(botoes);
    connect(gravarBt, &QPushButton::clicked, this, &JanelaCaixa::gravar);
    connect(btCancelar_, &QPushButton::clicked, this, &JanelaCaixa::cancelar);
    paginas_->addTab(abaEntrada_, cfg_.legendaEntrada);
    paginaDeManutencao(abaEntrada_);
    // The window opens on the list; mostrarEntrada reverses both settings.
    paginas_->setTabVisible(1, false);
    abaEntrada_->setEnabled(false);
}

// The fields come either from cfg_.colunas, when it has any, or from kColunas. In both cases every
// name in kColunas ends up declared, so methods such as alterar and excluir can read RETENCAO,
// NEMP or DATACAD whatever columns the window shows.
void JanelaCaixa::declararColunas()
{
    if (!cfg_.colunas.empty()) {
        for (const ColunaListaCaixa& c : cfg_.colunas) {
            auto& f = c.calculada ? lista_.addCalculatedField(c.campo, c.tipo) : lista_.addField(c.campo, c.tipo);
            f.setVisible(!c.legenda.isEmpty());
            f.setLabel(c.legenda);
            if (!c.formato.isEmpty())
                f.setFormat(c.formato);
        }
        const auto declarada = [this](const char* campo) {
            return std::any_of(cfg_.colunas.begin(), cfg_.colunas.end(),
                               [campo](const ColunaListaCaixa& c) { return c.campo == QLatin1String(campo); });
        };
        // Adds what the configuration left out, hidden; the test keeps a field from being declared
        // twice.
        for (const ColunaLista& c : kColunas)
            if (!declarada(c.campo))
                lista_.addField(QString::fromLatin1(c.campo), c.tipo).setVisible(false);
        if (cfg_.calcular)
            lista_.onCalcFields = cfg_.calcular;
        return;
    }
    for (const ColunaLista& c : kColunas) {
        auto& f = lista_.addField(QString::fromLatin1(c.campo), c.tipo);
        f.setVisible(c.legenda != nullptr);
        if (c.legenda)
            f.setLabel(QString::fromUtf8(c.legenda));
        // An empty format leaves the field's own default in place.
        if (*c.formato)
            f.setFormat(QString::fromLatin1(c.formato));
    }
}

// Copies the controls into a FiltroListaCaixa, has consultaLista turn it into SQL with parameters,
// and reopens the dataset. It runs on each change of the name, the document or a combo, so it must
// cope with half-typed filters.
void JanelaCaixa::listar()
{
    FiltroListaCaixa f;
    f.tipo = cfg_.tipo;
    f.competencia = ctx().CompetenciaAtual;
    f.tpLancamento = modo_;
    f.grupoTrabalho = ctx().GrupoTrabalho;
    f.nome = nome_->text();
    // Only the digits are kept, without the mask's punctuation, and they go to cpf or cnpj
    // according to the radio button; the other one is not set.
    const QString doc = SomenteDigitos(documento_->text());
    (cpf_->isChecked() ? f.cpf : f.cnpj) = doc;
    f.codigo = codigoFiltro_->text().trimmed();
    f.conta = contaFiltro_->text().trimmed();
    if (cfg_.buscaPagamentoRP) {
        f.anoRP = anoFiltro_->text().trimmed();
        f.cheque = chequeFiltro_->text().trimmed();
        f.docDebAut = debAutFiltro_->text().trimmed();
    }
    const int tipo = tipoFiltro_->currentIndex();
    // The upper bound covers a configuration with more captions than conditions: such a choice
    // adds no filter.
    if (tipo > 0 && tipo <= cfg_.condicoesTipo.size())
        f.extraFiltro = cfg_.condicoesTipo[tipo - 1];
    static const QString ordens[] = {kOrdemPadrao, QStringLiteral(" order by c.codigo"), QString(),
                                     QStringLiteral(" order by f.nome"), QStringLiteral(" order by c.valor")};
    const int o = ordem_->currentIndex();
    // Index 2 comes from the configuration, which is why its place in ordens is empty; 4 sorts by
    // value, and -1, no selection, falls back to the default.
    f.ordem = o == 2 ? cfg_.ordemCodigo : o >= 0 && o < 5 ? ordens[o] : kOrdemPadrao;
    ConsultaCaixa c;
    // The query is built before the dataset is closed, so a refusal leaves the present list on
    // screen.
    try {
        c = consultaLista(f);
    } catch (const RecusaCaixa& r) {
        ui().error(r.texto());
        return;
    }
    lista_.close();
    // The set of parameters varies with the filters, so those of the previous query are dropped
    // before the new ones are set.
    lista_.clearParams();
    lista_.setCommandText(c.sql);
    for (const auto& [nome, valor] : c.params)
        lista_.setParam(nome, valor);
    lista_.open();
    grade_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
}

// Looks for both numbers together; callers have to provide for a false result, as excluir and
// gravar do.
bool JanelaCaixa::posicionar(int codigo, int chave)
{
    return lista_.locate(QStringLiteral("CODIGO;CHAVE"), {codigo, chave});
}

// Keeps the identity of the entry being edited, which gravar uses later to find the row again.
// Zero means no number yet and prints nothing: 42 and 7 show as 000042 and 00007, while a new
// entry shows blanks.
void JanelaCaixa::mostrarControle(int codigo, int chave)
{
    codigoAtual_ = codigo;
    chaveAtual_ = chave;
    lbControle_->setText((codigo ? formatInteger(codigo, u"000000") : QString()) + QStringLiteral("   ") +
                         (chave ? formatInteger(chave, u"00000") : QString()));
}

void JanelaCaixa::mostrarLista()
{
    // From here on gravar returns at once, which is how a check that drops the entry stops a save
    // already under way.
    estado_ = Estado::Lista;
    // The list tab is made visible and current before the other is hidden, so the tab being hidden
    // is no longer the selected one.
    paginas_->setTabVisible(0, true);
    abaLista_->setEnabled(true);
    paginas_->setCurrentIndex(0);
    paginas_->setTabVisible(1, false);
    abaEntrada_->setEnabled(false);
}

// Does not set estado_: incluir and alterar do so beforehand, so aoMostrarEntrada already finds
// the right mode.
void JanelaCaixa::mostrarEntrada()
{
    paginas_->setTabVisible(1, true);
    abaEntrada_->setEnabled(true);
    paginas_->setCurrentIndex(1);
    paginas_->setTabVisible(0, false);
    abaLista_->setEnabled(false);
    aoMostrarEntrada();
}

// The name, document, account and combos keep their contents. The last three edits may be null,
// depending on cfg_.buscaPagamentoRP. None of the cleared edits triggers listar by itself, so the
// list is not read again here.
void JanelaCaixa::limparBusca()
{
    for (QLineEdit* e : {controle_, codigoFiltro_, anoFiltro_, chequeFiltro_, debAutFiltro_})
        if (e)
            e->clear();
}

void JanelaCaixa::incluir()
{
    // In reversal mode incluirEstorno may do the whole job; true means it did, and only the list
    // needs refreshing. Otherwise the normal form opens.
    if (estorno() && incluirEstorno()) {
        listar();
        return;
    }
    estado_ = Estado::Inclusao;
    limparBusca();
    // Zeros forget the numbers of the entry edited before.
    mostrarControle(0, 0);
    novaEntrada();
    mostrarEntrada();
}

void JanelaCaixa::alterar()
{
    // Record number 0 means the list has no current row.
    if (lista_.recNo() == 0) {
        ui().error(QStringLiteral("Arquivo não localizado para edição."));
        return;
    }
    // Where the configuration asks for it, a retention or a row tied to a commitment, current or
    // RP, cannot be changed here.
    if (cfg_.recusaRetencao &&
        (lista_.value(QStringLiteral("RETENCAO")).asString() == u"S" ||
         !lista_.value(QStringLiteral("NEMP")).isNull() || !lista_.value(QStringLiteral("NEMP_RP")).isNull())) {
        ui().error(cfg_.msgRetencaoAlterar);
        return;
    }
    // Runs before estado_ changes, so when it returns false the window simply stays on the list.
    if (!carregarEntrada(lista_))
        return;
    estado_ = Estado::Alteracao;
    limparBusca();
    mostrarControle(lista_.value(QStringLiteral("CODIGO")).asInt(), lista_.value(QStringLiteral("CHAVE")).asInt());
    mostrarEntrada();
}

// All refusals come before the confirmation question. Afterwards the list is read again and the
// cursor put on a neighbouring row.
void JanelaCaixa::excluir()
{
    if (lista_.recNo() == 0) {
        ui().error(QStringLiteral("Arquivo não localizado para deleção."));
        return;
    }
    // Level 3 may not change the treasury: refused before the question.
    if (!nivelPodeLancar(ctx().NivelAcesso)) {
        ui().error(kMsgNivelSemAcesso);
        return;
    }
    const int codigo = lista_.value(QStringLiteral("CODIGO")).asInt();
    const int chave = lista_.value(QStringLiteral("CHAVE")).asInt();
    // Narrower than the test in alterar: only the retention mark blocks a deletion, not a link to
    // a commitment.
    if (cfg_.recusaRetencao && lista_.value(QStringLiteral("RETENCAO")).asString() == u"S") {
        ui().error(kMsgRetencaoExcluir);
        return;
    }
    if (cfg_.regraDataExclusao) {
        const QString recusa = checarExclusaoData(lista_.value(QStringLiteral("DATACAD")).asDate(), ctx().DataSessao);
        // An empty text means the date rule allows the deletion; anything else is the message to
        // show.
        if (!recusa.isEmpty()) {
            ui().error(recusa);
            return;
        }
    }
    int proximoCodigo = 0, proximaChave = 0;
    // Remembers the row below, to return to it after the reload: with 10, 11 and 12 listed,
    // deleting 11 ends on 12. On the last row both numbers stay 0, and when posicionar finds
    // nothing the cursor goes to the new last row. codigo and chave were read earlier because
    // next() moves the cursor.
    if (lista_.recNo() < lista_.recordCount()) {
        lista_.next();
        proximoCodigo = lista_.value(QStringLiteral("CODIGO")).asInt();
        proximaChave = lista_.value(QStringLiteral("CHAVE")).asInt();
    }
    if (ui().question(kCaptionSistema, QStringLiteral("Confirmar a Deleção ?"))) {
        const QString recusa = excluirLinha(codigo, chave);
        if (!recusa.isEmpty())
            ui().error(recusa);
    }
    listar();
    if (!posicionar(proximoCodigo, proximaChave))
        lista_.last();
}

void JanelaCaixa::gravar()
{
    // A check on leaving the last field may have dropped the entry already.
    if (estado_ == Estado::Lista)
        return;
    // The value the cursor is in, or just left for this button, is checked
    // as leaving it would: named, and the cursor back in it. Its check may
    // drop the entry (a balance short of the value).
    EditDinheiro* pendente = std::exchange(valorPendente_, nullptr);
    // valores_ pairs each money edit with the step that follows its check. Only the edit with the
    // focus, or the one just left, is checked here; disabled ones and those with unreadable text
    // are skipped.
    for (const auto& [valor, depois] : valores_) {
        const bool noValor = valor == QApplication::focusWidget() || valor == pendente;
        if (!noValor || !valor->isEnabled() || !valor->legivel())
            continue;
        // The follow-up step is passed only for the edit just left, and an empty function for one
        // that still has the focus. estado_ is tested again because a check that succeeds may
        // still have returned the window to the list.
        if (!conferirValor(valor, valor == pendente ? depois : std::function<void()>()) || estado_ == Estado::Lista)
            return;
    }
    conferirCampos(abaEntrada_); // a date, an amount or a text the entry cannot take, named
    // Taken now, because mostrarLista resets estado_ before the value would be needed.
    const bool inclusao = estado_ == Estado::Inclusao;
    std::vector<int> codigos;
    // On either exception the form stays open with what was typed, so the user can correct it or
    // try again.
    try {
        codigos = gravarEntrada();
    } catch (const RecusaCaixa& r) {
        ui().error(r.texto());
        return;
    } catch (const db::DbError&) {
        ui().error(QStringLiteral("Erro ao tentar gravar o arquivo. Por favor tente novamente."));
        return;
    }
    // No codes without an exception also means nothing to show as saved, and the form stays open.
    if (codigos.empty())
        return;
    // A new entry has no known CHAVE at this point, so 0 is used and the search below may have to
    // go by code alone.
    const int chave = inclusao ? 0 : chaveAtual_;
    // The handler may be unset, in which case nothing is printed. It receives the first code and
    // the text of all of them, such as "12, 13", while this window is hidden.
    if (cfg_.tipoDocumento > 0 && impressaoCaixa()) {
        QStringList textos;
        for (int c : codigos)
            textos << QString::number(c);
        hide();
        impressaoCaixa()({cfg_.tipoDocumento, codigos.front(), textos.join(QStringLiteral(", "))});
        show();
    }
    mostrarLista();
    // Changing the order would itself call listar; with the signals blocked, the list is read
    // once, below, sorted by date.
    ordem_->blockSignals(true);
    ordem_->setCurrentIndex(0);
    ordem_->blockSignals(false);
    listar();
    // When the pair is not found, the first row with the saved code is taken instead.
    if (!posicionar(codigos.front(), chave))
        for (lista_.first(); !lista_.eof(); lista_.next())
            if (lista_.value(QStringLiteral("CODIGO")).asInt() == codigos.front())
                break;
    btIncluir_->setFocus();
}

void JanelaCaixa::cancelar()
{
    mostrarLista();
    // Read again because opening the form cleared search fields, and the list should agree with
    // what they now show.
    listar();
}

void JanelaCaixa::imprimir()
{
    if (lista_.recNo() == 0 || !impressaoCaixa())
        return;
    // Prints the selected row alone, its number padded as on the form: 42 becomes 000042.
    const int codigo = lista_.value(QStringLiteral("CODIGO")).asInt();
    hide();
    impressaoCaixa()({cfg_.tipoDocumento, codigo, formatInteger(codigo, u"000000")});
    show();
    activateWindow();
}

void JanelaCaixa::extratoBancario()
{
    const auto pedido = perguntarExtrato(banco_);
    // No request came back, so the window is left as it is, without being hidden.
    if (!pedido)
        return;
    hide();
    if (extratoCaixa())
        extratoCaixa()(*pedido);
    // Outside the test, so the window returns even when no statement handler is set.
    show();
    activateWindow();
}

} // namespace tavrin
