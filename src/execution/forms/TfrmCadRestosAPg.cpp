#include "execution/forms/TfrmCadRestosAPg.h"

#include "core/Contexto.h"
#include "core/Funcoes.h"
#include "core/Interaction.h"
#include "execution/RestosAPagar.h"
#include "execution/TelaExecucao.h"
#include "execution/forms/TFrmConsultarExtratoFinancFornecedor.h"
#include "kit/Mascaras.h"
#include "kit/forms/CampoRecusado.h"
#include "kit/forms/EditCodigo.h"
#include "kit/forms/EditDinheiro.h"
#include "kit/forms/EditMascara.h"
#include "kit/forms/GradeDataset.h"
#include "kit/forms/GrupoRadio.h"
#include "registries/forms/TFrmFornecedor.h"
#include "shell/CamposTabelas.h"
#include "shell/Bancos.h"
#include "treasury/TdmRestoAPagar.h"
#include "treasury/LancamentoCaixa.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tavrin {

namespace {

// The typed codes of the maintenance tab: column and width, checked on exit;
// the captions are the register's (rotuloCampoRP).
struct CampoCodigo {
    const char* coluna;
    int tamanho;
};
const CampoCodigo kCampos[] = {
    {"NEMP", 7},       {"ANO", 4},    {"ORGAO", 5}, {"FUNCAO", 2},      {"SUBFUNCAO", 3},       {"PROGRAMA", 4},
    {"ACAO", 4},       {"NDESP", 10}, {"FONTE", 3}, {"SUBELEMENTO", 3}, {"SUBELEMENTO_STN", 2}, {"NUMEROOBRA", 8},
    {"NUMEROLICI", 9},
};
const std::pair<const char*, CampoRP> kClassificacao[] = {
    {"ORGAO", CampoRP::Orgao},       {"FUNCAO", CampoRP::Funcao}, {"SUBFUNCAO", CampoRP::Subfuncao},
    {"PROGRAMA", CampoRP::Programa}, {"ACAO", CampoRP::Acao},     {"NDESP", CampoRP::Natureza},
    {"FONTE", CampoRP::Fonte},
};
const char* const kValores[] = {"VALOR_EMP", "VALOR_CANC_ANT", "VALOR_LIQ_ANT", "VALOR_PG_ANT"};
// Fields locked on alteration.
const QStringList kTravados{"NEMP", "ANO", "PROGRAMA", "ACAO", "NDESP", "FONTE"};

QPushButton* botaoRestos(const QString& texto, const char* nome, QWidget* pai)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromLatin1(nome));
    return b;
}

// The list's columns and their captions; the others stay hidden.
const char* const kColunasLista[][2] = {
    {"NEMP", "Nº do Empenho"},
    {"ANO", "Ano"},
    {"ORGAO", "Orgão"},
    {"ACAO", "Ação"},
    {"NDESP", "Natureza da Despesa"},
    {"FONTE", "Fonte"},
    {"SUBELEMENTO", "Subelemento"},
    {"NUMEROOBRA", "Nº Obra"},
    {"DIVIDACONSOLIDADA", "Dívida Consolidada"},
    {"FORNECEDOR", "CPFCNPJ"},
    {"NOME", "Fornecedor"},
    {"VALOR_RP", "Valor Inscr. RP R$"},
    {"VALOR_RP_P", "Valor Inscr. RP Processado"},
    {"VALOR_RP_NP", "Valor Insc. RP Não Processado"},
    {"INSC_SEM_DISPONIB", "Insc. sem Disponibilidade"},
};

void rotularLista(db::Dataset& ds)
{
    for (const db::FieldSpec& f : CamposTBRestosAPG())
        ds.field(QString::fromLatin1(f.name)).setVisible(false);
    for (const auto& c : kColunasLista)
        ds.field(QString::fromLatin1(c[0])).setLabel(QString::fromUtf8(c[1])).setVisible(true);
}

} // namespace

db::Dataset& TfrmCadRestosAPg::lista()
{
    return dm_->cdsTBRestosAPgExibir;
}

TfrmCadRestosAPg::TfrmCadRestosAPg(QWidget* parent)
    : JanelaModal(parent),
      dm_(TdmRestoAPagar::criar()),
      credores_(QStringLiteral("cdsTBFornecAux"), &BancoAno(), kSqlCredoresRP)
{
    setObjectName(QStringLiteral("TfrmCadRestosAPg"));
    setWindowTitle(QStringLiteral("Cadastro de Restos a Pagar"));
    abrirExtrato = [this] {
        valoresExecucao().ExtratoRestosAPagar = true;
        TFrmConsultarExtratoFinancFornecedor janela(true, this);
        janela.exibir();
    };
    rotularLista(lista());
    filtrar(FiltroListaRP::Todos, {});

    paginas_ = new QTabWidget(this);
    listaPagina_ = new QWidget;
    auto* ll = new QVBoxLayout(listaPagina_);
    auto* busca = new QHBoxLayout;
    auto* buscaEmpenho = new EditCodigo(7, listaPagina_);
    buscaEmpenho->setObjectName(QStringLiteral("EditBuscaEmpenho"));
    auto* buscaAno = new EditCodigo(4, listaPagina_);
    buscaAno->setObjectName(QStringLiteral("EditBuscaAno"));
    auto* localizar = botaoRestos(QStringLiteral("..."), "btnLocalizar", listaPagina_);
    auto* divida = new EditCodigo(9, listaPagina_);
    divida->setObjectName(QStringLiteral("EditDivida"));
    auto* obra = new EditCodigo(8, listaPagina_);
    obra->setObjectName(QStringLiteral("EditObra"));
    busca->addWidget(new QLabel(QStringLiteral("Empenho"), listaPagina_));
    busca->addWidget(buscaEmpenho);
    busca->addWidget(new QLabel(QStringLiteral("Ano"), listaPagina_));
    busca->addWidget(buscaAno);
    busca->addWidget(localizar);
    busca->addWidget(new QLabel(QStringLiteral("Nº da Dívida"), listaPagina_));
    busca->addWidget(divida);
    busca->addWidget(new QLabel(QStringLiteral("Nº da Obra"), listaPagina_));
    busca->addWidget(obra);
    ll->addLayout(busca);
    auto* porFornecedor = new QGroupBox(QStringLiteral(" Filtrar por Fornecedor "), listaPagina_);
    auto* lf = new QHBoxLayout(porFornecedor);
    auto* nome = new QLineEdit(porFornecedor);
    nome->setObjectName(QStringLiteral("EditNome"));
    nome->setMaxLength(50);
    auto* tipoDoc = new GrupoRadio({}, {QStringLiteral("CPF"), QStringLiteral("CNPJ")}, porFornecedor);
    tipoDoc->setObjectName(QStringLiteral("rgTipoDocumento"));
    tipoDoc->definirIndice(0);
    auto* doc = new EditMascara(kMascaraCpf, porFornecedor, u'_');
    doc->setObjectName(QStringLiteral("EditDocumentoFiltro"));
    lf->addWidget(new QLabel(QStringLiteral("Nome"), porFornecedor));
    lf->addWidget(nome, 1);
    lf->addWidget(tipoDoc);
    lf->addWidget(doc);
    ll->addWidget(porFornecedor);
    grade_ = new GradeDataset(lista(), listaPagina_);
    grade_->setObjectName(QStringLiteral("DBGrid1"));
    ll->addWidget(grade_, 1);
    auto* botoes = new QHBoxLayout;
    auto* incluir = botaoRestos(QStringLiteral("&Incluir"), "btnIncluir", listaPagina_);
    auto* alterar = botaoRestos(QStringLiteral("&Alterar"), "btnAlterar", listaPagina_);
    auto* excluir = botaoRestos(QStringLiteral("&Excluir"), "btnExcluir", listaPagina_);
    auto* extrato = botaoRestos(QStringLiteral("Extrato do Fornecedor"), "btnExtrato", listaPagina_);
    auto* sair = botaoRestos(QStringLiteral("&Sair"), "btnSair", listaPagina_);
    for (QPushButton* b : {incluir, alterar, excluir, extrato, sair})
        botoes->addWidget(b);
    ll->addLayout(botoes);

    manutencao_ = new QWidget;
    auto* lm = new QHBoxLayout(manutencao_);
    auto* esquerda = new QFormLayout;
    auto* direita = new QFormLayout;
    for (const CampoCodigo& c : kCampos) {
        auto* e = new EditCodigo(c.tamanho, manutencao_);
        const QString coluna = QString::fromLatin1(c.coluna);
        e->setObjectName(QStringLiteral("Edit") + coluna);
        codigos_[coluna] = e;
        esquerda->addRow(rotuloCampoRP(coluna), e);
        connect(e, &QLineEdit::editingFinished, this, [this, coluna] { sairDoCampo(coluna); });
    }
    codigos_[QStringLiteral("NUMEROOBRA")]->setMaxLength(8);
    divida_ = new QComboBox(manutencao_);
    divida_->setObjectName(QStringLiteral("cbDivida"));
    for (const DividaRP& d : dividasDaUnidade(BancoAno(), ContextoRP::atual().unidade))
        divida_->addItem(d.texto, d.id);
    esquerda->addRow(rotuloCampoRP(QStringLiteral("DIVIDA")), divida_);
    detalhe_ = new QComboBox(manutencao_);
    detalhe_->setObjectName(QStringLiteral("cbDetalheFonte"));
    esquerda->addRow(rotuloCampoRP(QStringLiteral("DETALHE_FT")), detalhe_);
    semDisponibilidade_ =
        new QCheckBox(QStringLiteral("R.P.N.P. Inscrito sem Disponibilidade Financeira"), manutencao_);
    semDisponibilidade_->setObjectName(QStringLiteral("chkInscSemDisponib"));
    esquerda->addRow(semDisponibilidade_);
    data_ = new EditMascara(kMascaraData, manutencao_);
    data_->setObjectName(QStringLiteral("EditData"));
    direita->addRow(rotuloCampoRP(QStringLiteral("DATA")), data_);
    tpEmpenho_ = new QComboBox(manutencao_);
    tpEmpenho_->setObjectName(QStringLiteral("cbTipoEmpenho"));
    tpEmpenho_->addItems({QStringLiteral("Ordinário"), QStringLiteral("Estimado"), QStringLiteral("Global")});
    direita->addRow(QStringLiteral("Tipo de Empenho*"), tpEmpenho_);
    tpMeta_ = new QComboBox(manutencao_);
    tpMeta_->setObjectName(QStringLiteral("cbTipoMeta"));
    tpMeta_->addItems({QStringLiteral("0 - Despesas Covid (PFEC-Art. 5º, I)"),
                       QStringLiteral("1 - Despesas Covid (PFEC-Art. 5º, II)"),
                       QStringLiteral("2 - Despesas Covid (PFEC-Art. 2º)"),
                       QStringLiteral("3 - Despesas Covid (PFEC-Art. 9º)"), QStringLiteral("4 - Obras"),
                       QStringLiteral("5 - Combustível"), QStringLiteral("6 - Pessoal"), QStringLiteral("7 - Outras"),
                       QStringLiteral("8 - Adiantamentos"), QStringLiteral("9 - Despesa COVID-19")});
    direita->addRow(QStringLiteral("Tipo de Meta*"), tpMeta_);
    for (const char* v : kValores) {
        auto* e = new EditDinheiro(manutencao_);
        const QString coluna = QString::fromLatin1(v);
        e->setObjectName(QStringLiteral("Edit") + coluna);
        valores_[coluna] = e;
        direita->addRow(rotuloCampoRP(coluna), e);
        connect(e, &QLineEdit::editingFinished, this, [this, coluna] { sairDoCampo(coluna); });
    }
    auto* grupoCredor =
        new QGroupBox(QLatin1Char(' ') + rotuloCampoRP(QStringLiteral("FORNECEDOR")) + QLatin1Char(' '), manutencao_);
    auto* lc = new QFormLayout(grupoCredor);
    tpCred_ = new GrupoRadio(
        QStringLiteral(" Tipo de Credor* "),
        {QStringLiteral("P. Física"), QStringLiteral("P. Jurídica"), QStringLiteral("Folha de Pag.")}, grupoCredor);
    tpCred_->setObjectName(QStringLiteral("rgTipoCredor"));
    lc->addRow(tpCred_);
    documento_ = new EditMascara(kMascaraCpf, grupoCredor, u'_');
    documento_->setObjectName(QStringLiteral("EditCpfCnpj"));
    auto* buscaDoc = botaoRestos(QStringLiteral("..."), "btnBuscaDocumento", grupoCredor);
    auto* linhaDoc = new QHBoxLayout;
    linhaDoc->addWidget(documento_);
    linhaDoc->addWidget(buscaDoc);
    lc->addRow(QStringLiteral("CPF/CNPJ:"), linhaDoc);
    credor_ = new QComboBox(grupoCredor);
    credor_->setObjectName(QStringLiteral("cbFornecedor"));
    auto* cadastro = botaoRestos(QStringLiteral("..."), "btnCadastroFornecedor", grupoCredor);
    auto* linhaNome = new QHBoxLayout;
    linhaNome->addWidget(credor_, 1);
    linhaNome->addWidget(cadastro);
    lc->addRow(QStringLiteral("Nome:"), linhaNome);
    direita->addRow(grupoCredor);
    historico_ = new QPlainTextEdit(manutencao_);
    historico_->setObjectName(QStringLiteral("MemoHistorico"));
    direita->addRow(rotuloCampoRP(QStringLiteral("HISTORICO")), historico_);
    dataCad_ = new EditMascara(kMascaraData, manutencao_);
    dataCad_->setObjectName(QStringLiteral("EditDataCad"));
    dataCad_->setEnabled(false);
    alterarDataCad_ = new QCheckBox(QStringLiteral("Alterar data de cadastro "), manutencao_);
    alterarDataCad_->setObjectName(QStringLiteral("cbAlterarDataCad"));
    auto* linhaCad = new QHBoxLayout;
    linhaCad->addWidget(dataCad_);
    linhaCad->addWidget(alterarDataCad_);
    direita->addRow(rotuloCampoRP(QStringLiteral("DATACAD")), linhaCad);
    auto* bm = new QHBoxLayout;
    auto* gravar = botaoRestos(QStringLiteral("&Gravar"), "btnGravar", manutencao_);
    auto* sairManut = botaoRestos(QStringLiteral("&Sair"), "btnSairManutencao", manutencao_);
    bm->addStretch();
    bm->addWidget(gravar);
    bm->addWidget(sairManut);
    direita->addRow(bm);
    lm->addLayout(esquerda);
    lm->addLayout(direita, 1);

    paginas_->addTab(listaPagina_, QStringLiteral("Restos a Pagar"));
    paginas_->addTab(manutencao_, QStringLiteral("Manutenção"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(paginas_);
    resize(980, 680);
    mostrarLista();

    connect(incluir, &QPushButton::clicked, this, &TfrmCadRestosAPg::incluir);
    connect(alterar, &QPushButton::clicked, this, &TfrmCadRestosAPg::alterar);
    connect(excluir, &QPushButton::clicked, this, &TfrmCadRestosAPg::excluir);
    connect(extrato, &QPushButton::clicked, this, [this] { abrirExtrato(); });
    connect(sair, &QPushButton::clicked, this, &QDialog::reject);
    connect(gravar, &QPushButton::clicked, this, &TfrmCadRestosAPg::gravar);
    paginaDeManutencao(manutencao_, sairManut, [this] { mostrarLista(); });
    connect(buscaEmpenho, &QLineEdit::editingFinished, this, [buscaEmpenho] {
        if (!buscaEmpenho->text().isEmpty())
            buscaEmpenho->setText(CompletarZeros(buscaEmpenho->text().toLongLong(), 7));
    });
    connect(localizar, &QPushButton::clicked, this, [this, buscaEmpenho, buscaAno] {
        if (buscaEmpenho->text().size() != 7 || buscaAno->text().size() != 4)
            return;
        if (!lista().locate(QStringLiteral("NEMP;ANO"), {buscaEmpenho->text().toInt(), buscaAno->text()}))
            ui().warning(kMsgEmpenhoAnoNaoCadastrado);
    });
    connect(divida, &QLineEdit::textChanged, this, [this](const QString& t) { filtrar(FiltroListaRP::Divida, t); });
    connect(obra, &QLineEdit::textChanged, this, [this](const QString& t) { filtrar(FiltroListaRP::Obra, t); });
    connect(nome, &QLineEdit::textChanged, this, [this](const QString& t) { filtrar(FiltroListaRP::Nome, t); });
    auto porDocumento = [this, tipoDoc, doc] {
        filtrar(tipoDoc->indice() == 0 ? FiltroListaRP::Cpf : FiltroListaRP::Cnpj, SomenteDigitos(doc->text()));
    };
    connect(doc, &QLineEdit::textChanged, this, porDocumento);
    connect(tipoDoc, &GrupoRadio::indiceAlterado, this,
            [doc](int i) { doc->trocarMascara(i == 0 ? kMascaraCpf : kMascaraCnpj); });
    connect(tpCred_, &GrupoRadio::indiceAlterado, this, [this](int i) {
        documento_->trocarMascara(i == 0 ? kMascaraCpf : kMascaraCnpj);
        documento_->clear();
    });
    connect(buscaDoc, &QPushButton::clicked, this, [this] {
        QString digitos = SomenteDigitos(documento_->text());
        if (tpCred_->indice() == 0)
            digitos = QStringLiteral("000") + digitos;
        const int i = credor_->findData(digitos);
        if (i < 0) {
            fornecedor_.clear();
            credor_->setCurrentIndex(-1);
            ui().warning(QStringLiteral("Fornecedor não cadastrado no Sistema!"));
            return;
        }
        credor_->setCurrentIndex(i);
    });
    connect(credor_, &QComboBox::currentIndexChanged, this,
            [this](int i) { fornecedor_ = i < 0 ? QString() : credor_->itemData(i).toString(); });
    connect(credor_, &QComboBox::activated, this, [this](int i) {
        if (!credores_.locate(QStringLiteral("CPFCNPJ"), {credor_->itemData(i).toString()}))
            return;
        // The creditor kind follows TIPOCREDOR: "1" an individual (CPF).
        const QSignalBlocker b(tpCred_);
        tpCred_->definirIndice(documentoCpf(credores_.value(QStringLiteral("TIPOCREDOR")).asString()) ? 0 : 1);
        documento_->clear();
    });
    connect(cadastro, &QPushButton::clicked, this, [this] {
        TFrmFornecedor janela(this);
        janela.exibir();
        carregarCredores();
    });
    connect(alterarDataCad_, &QCheckBox::toggled, this, [this](bool marcado) {
        dataCad_->setEnabled(marcado);
        if (marcado)
            dataCad_->setFocus();
    });
    connect(detalhe_, &QComboBox::activated, this, [this](int i) {
        const auto& itens = tabelaDetalheFonte(ContextoRP::atual().exercicio());
        const QString codigo = i >= 0 && i < int(itens.size()) ? itens[i].codigo : QString();
        if (!conferirDetalheFonte(codigos_[QStringLiteral("FONTE")]->text(), codigo, ContextoRP::atual().exercicio()))
            detalhe_->setFocus();
    });
}

void TfrmCadRestosAPg::filtrar(FiltroListaRP filtro, const QString& texto)
{
    const ConsultaListaRP c = consultaListaRestos(filtro, texto);
    lista().close();
    lista().setCommandText(c.sql);
    lista().clearParams();
    for (const auto& [nome, valor] : c.params)
        lista().setParam(nome, valor);
    lista().open();
}

void TfrmCadRestosAPg::mostrarLista()
{
    modo_ = Modo::Lista;
    paginas_->setTabVisible(0, true);
    paginas_->setTabEnabled(0, true);
    paginas_->setCurrentIndex(0);
    paginas_->setTabVisible(1, false);
    paginas_->setTabEnabled(1, false);
}

void TfrmCadRestosAPg::mostrarManutencao()
{
    paginas_->setTabVisible(1, true);
    paginas_->setTabEnabled(1, true);
    paginas_->setCurrentIndex(1);
    paginas_->setTabVisible(0, false);
    paginas_->setTabEnabled(0, false);
}

void TfrmCadRestosAPg::carregarCredores()
{
    credores_.close();
    credores_.open();
    const QSignalBlocker b(credor_);
    credor_->clear();
    for (int i = 0; i < credores_.recordCount(); ++i)
        credor_->addItem(credores_.valueAt(i, credores_.fieldIndex(QStringLiteral("NOME"))).asString().trimmed(),
                         credores_.valueAt(i, credores_.fieldIndex(QStringLiteral("CPFCNPJ"))).asString().trimmed());
    credor_->setCurrentIndex(fornecedor_.isEmpty() ? -1 : credor_->findData(fornecedor_));
}

void TfrmCadRestosAPg::definirDetalhes()
{
    const QSignalBlocker b(detalhe_);
    detalhe_->clear();
    for (const ItemDetalheFonte& i : tabelaDetalheFonte(ContextoRP::atual().exercicio()))
        detalhe_->addItem(i.texto, i.codigo);
}

void TfrmCadRestosAPg::preencher(const RestoAPagar& rp)
{
    auto por = [this](const char* c, const QString& v) { codigos_[QString::fromLatin1(c)]->setText(v); };
    por("NEMP", rp.nemp > 0 ? CompletarZeros(rp.nemp, 7) : QString());
    por("ANO", rp.ano);
    por("ORGAO", rp.orgao);
    por("FUNCAO", rp.funcao);
    por("SUBFUNCAO", rp.subfuncao);
    por("PROGRAMA", rp.programa);
    por("ACAO", rp.acao);
    por("NDESP", rp.ndesp);
    por("FONTE", rp.fonte);
    por("SUBELEMENTO", rp.subelemento);
    por("SUBELEMENTO_STN", rp.subelementoStn);
    por("NUMEROOBRA", rp.numeroObra);
    por("NUMEROLICI", rp.numeroLici);
    divida_->setCurrentIndex(rp.divida ? divida_->findData(*rp.divida) : -1);
    valores_[QStringLiteral("VALOR_EMP")]->definirValor(rp.empenhado);
    valores_[QStringLiteral("VALOR_CANC_ANT")]->definirValor(rp.canceladoAnt);
    valores_[QStringLiteral("VALOR_LIQ_ANT")]->definirValor(rp.liquidadoAnt);
    valores_[QStringLiteral("VALOR_PG_ANT")]->definirValor(rp.pagoAnt);
    data_->setText(rp.data.isValid() ? rp.data.toString(QStringLiteral("dd/MM/yyyy")) : QString());
    tpEmpenho_->setCurrentIndex(std::max(0, rp.tpEmpenho.toInt() - 1));
    tpMeta_->setCurrentIndex(rp.tpMeta.toInt());
    {
        const QSignalBlocker b(tpCred_);
        tpCred_->definirIndice(std::max(0, rp.tpCred.toInt() - 1));
    }
    // The document mask follows the stored creditor kind: CPF for '1'.
    documento_->trocarMascara(documentoCpf(rp.tpCred) ? kMascaraCpf : kMascaraCnpj);
    documento_->clear();
    fornecedor_ = rp.fornecedor;
    carregarCredores();
    historico_->setPlainText(rp.historico);
    semDisponibilidade_->setChecked(rp.inscritoSemDisponibilidade);
    definirDetalhes();
    detalhe_->setCurrentIndex(std::max(0, detalhe_->findData(rp.detalheFonte)));
}

RestoAPagar TfrmCadRestosAPg::lerCampos() const
{
    auto t = [this](const char* c) { return codigos_[QString::fromLatin1(c)]->text().trimmed(); };
    RestoAPagar rp;
    rp.nemp = t("NEMP").toInt();
    rp.ano = t("ANO");
    rp.orgao = t("ORGAO");
    rp.funcao = t("FUNCAO");
    rp.subfuncao = t("SUBFUNCAO");
    rp.programa = t("PROGRAMA");
    rp.acao = t("ACAO");
    rp.ndesp = t("NDESP");
    rp.fonte = t("FONTE");
    rp.subelemento = t("SUBELEMENTO");
    rp.subelementoStn = t("SUBELEMENTO_STN");
    rp.numeroObra = t("NUMEROOBRA");
    rp.numeroLici = t("NUMEROLICI");
    if (divida_->currentIndex() >= 0)
        rp.divida = divida_->currentData().toInt();
    rp.detalheFonte = detalhe_->currentData().toString();
    rp.data = QDate::fromString(data_->text(), QStringLiteral("dd/MM/yyyy"));
    rp.tpEmpenho = QString::number(tpEmpenho_->currentIndex() + 1);
    rp.tpCred = QString::number(tpCred_->indice() + 1);
    rp.tpMeta = QString::number(tpMeta_->currentIndex());
    rp.fornecedor = fornecedor_;
    rp.historico = historico_->toPlainText();
    rp.inscritoSemDisponibilidade = semDisponibilidade_->isChecked();
    rp.empenhado = valores_[QStringLiteral("VALOR_EMP")]->valorOuZero();
    rp.canceladoAnt = valores_[QStringLiteral("VALOR_CANC_ANT")]->valorOuZero();
    rp.liquidadoAnt = valores_[QStringLiteral("VALOR_LIQ_ANT")]->valorOuZero();
    rp.pagoAnt = valores_[QStringLiteral("VALOR_PG_ANT")]->valorOuZero();
    return rp;
}

void TfrmCadRestosAPg::sairDoCampo(const QString& coluna)
{
    if (modo_ == Modo::Lista)
        return;
    const ContextoRP c = ContextoRP::atual();
    QLineEdit* e = codigos_.value(coluna);
    auto recusar = [e] {
        if (!e)
            return;
        e->clear();
        e->setFocus();
    };
    if (coluna == u"NEMP" && e && !e->text().isEmpty()) {
        e->setText(CompletarZeros(e->text().toLongLong(), 7));
        return;
    }
    if (coluna == u"ANO" && e && !e->text().isEmpty()) {
        if (!anoOrigemValido(e->text(), c))
            recusar();
        return;
    }
    for (const auto& [nome, campo] : kClassificacao) {
        if (coluna != QLatin1String(nome) || !e || e->text().isEmpty())
            continue;
        if (!conferirCodigoRP(BancoAno(), c, campo, e->text())) {
            recusar();
            return;
        }
        if (campo == CampoRP::Natureza) {
            const bool divida = dividaHabilitada(e->text());
            divida_->setEnabled(divida);
            if (!divida)
                divida_->setCurrentIndex(-1);
        }
        if (campo == CampoRP::Fonte)
            sairDaFonte();
        return;
    }
    const QString ndesp = codigos_[QStringLiteral("NDESP")]->text();
    if (coluna == u"SUBELEMENTO" && e && !e->text().isEmpty() && !conferirSubelementoRP(BancoAno(), ndesp, e->text()))
        recusar();
    if (coluna == u"SUBELEMENTO_STN" && e && !e->text().isEmpty() &&
        !conferirSubelementoStnRP(BancoAno(), ndesp, e->text()))
        recusar();
    if (valores_.contains(coluna)) {
        RestoAPagar rp = lerCampos();
        if (coluna == u"VALOR_EMP" && !(rp.empenhado > Currency())) {
            ui().error(kMsgEmpenhadoMaiorZero);
            valores_[coluna]->setFocus();
            return;
        }
        // The earlier amounts are corrected in place.
        if (!conferirValoresAnteriores(rp)) {
            valores_[QStringLiteral("VALOR_CANC_ANT")]->definirValor(rp.canceladoAnt);
            valores_[QStringLiteral("VALOR_LIQ_ANT")]->definirValor(rp.liquidadoAnt);
            valores_[QStringLiteral("VALOR_PG_ANT")]->definirValor(rp.pagoAnt);
        }
    }
}

void TfrmCadRestosAPg::sairDaFonte()
{
    const ContextoRP c = ContextoRP::atual();
    const DetalheSugerido d = detalheAoSairFonte(BancoAno(), codigos_[QStringLiteral("FONTE")]->text(),
                                                 codigos_[QStringLiteral("ORGAO")]->text(), c.exercicio());
    detalhe_->setCurrentIndex(d.codigo.isEmpty() ? -1 : detalhe_->findData(d.codigo));
    detalhe_->setEnabled(d.habilitado);
    if (d.foco)
        detalhe_->setFocus();
}

void TfrmCadRestosAPg::incluir()
{
    modo_ = Modo::Inclusao;
    RestoAPagar novo;
    preencher(novo);
    tpCred_->definirIndice(0);
    documento_->trocarMascara(kMascaraCpf);
    tpMeta_->setCurrentIndex(0);
    const bool ate2019 = ContextoRP::atual().exercicio() <= 2019;
    detalhe_->setEnabled(!ate2019);
    for (QLineEdit* e : codigos_)
        e->setEnabled(true);
    divida_->setEnabled(false);
    for (EditDinheiro* e : valores_)
        e->setEnabled(true);
    tpCred_->setEnabled(true);
    credor_->setEnabled(true);
    documento_->setEnabled(true);
    dataCad_->setText(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    alterarDataCad_->setChecked(false);
    alterarDataCad_->setEnabled(false);
    mostrarManutencao();
    codigos_[QStringLiteral("NEMP")]->setFocus();
}

bool TfrmCadRestosAPg::alterar()
{
    if (lista().recordCount() == 0)
        return false;
    const auto rp = lerRestoAPagar(BancoAno(), lista().value(QStringLiteral("NEMP")).asInt(),
                                   lista().value(QStringLiteral("ANO")).asString().trimmed());
    if (!rp)
        return false;
    modo_ = Modo::Alteracao;
    preencher(*rp);
    for (const QString& c : kTravados)
        codigos_[c]->setEnabled(false);
    const ContextoRP c = ContextoRP::atual();
    codigos_[QStringLiteral("FONTE")]->setEnabled(fonteAbertaNaAlteracao(BancoAno(), c, rp->nemp, rp->ano));
    detalhe_->setEnabled(detalheAbertoNaAlteracao(BancoAno(), rp->fonte, rp->orgao, c.exercicio()));
    for (EditDinheiro* e : valores_)
        e->setEnabled(false);
    tpCred_->setEnabled(false);
    credor_->setEnabled(false);
    documento_->setEnabled(false);
    divida_->setEnabled(dividaHabilitada(rp->ndesp));
    if (!divida_->isEnabled())
        divida_->setCurrentIndex(-1);
    dataCad_->setText(lista().value(QStringLiteral("DATACAD")).asDate().toString(QStringLiteral("dd/MM/yyyy")));
    alterarDataCad_->setEnabled(true);
    alterarDataCad_->setChecked(false);
    dataCad_->setEnabled(false);
    mostrarManutencao();
    data_->setFocus();
    return true;
}

bool TfrmCadRestosAPg::gravar()
{
    for (const EditDinheiro* e : valores_)
        e->valorConferido();
    RestoAPagar rp = lerCampos();
    const ContextoRP c = ContextoRP::atual();
    bool ok = false;
    QString recusado;
    if (modo_ == Modo::Inclusao) {
        ok = gravarRestoAPagar(BancoAno(), c, rp, &recusado);
    } else if (modo_ == Modo::Alteracao) {
        std::optional<QDate> novaData;
        if (alterarDataCad_->isChecked())
            novaData = QDate::fromString(dataCad_->text(), QStringLiteral("dd/MM/yyyy"));
        ok = alterarRestoAPagar(BancoAno(), c, rp, novaData, &recusado);
    }
    if (!ok) {
        focarCampoRecusado(campo(recusado));
        return false;
    }
    lista().refresh();
    lista().locate(QStringLiteral("NEMP;ANO"), {rp.nemp, rp.ano});
    mostrarLista();
    return true;
}

QWidget* TfrmCadRestosAPg::campo(const QString& coluna) const
{
    if (codigos_.contains(coluna))
        return codigos_.value(coluna);
    if (valores_.contains(coluna))
        return valores_.value(coluna);
    // A creditor not fetched: its document is typed again and fetched by "...".
    const QMap<QString, QWidget*> outros{
        {QStringLiteral("DIVIDA"), divida_},       {QStringLiteral("DETALHE_FT"), detalhe_},
        {QStringLiteral("DATA"), data_},           {QStringLiteral("FORNECEDOR"), documento_},
        {QStringLiteral("HISTORICO"), historico_}, {QStringLiteral("DATACAD"), dataCad_},
    };
    QWidget* w = outros.value(coluna);
    return w && w->isEnabled() ? w : nullptr;
}

void TfrmCadRestosAPg::excluir()
{
    if (lista().recordCount() == 0)
        return;
    const int nemp = lista().value(QStringLiteral("NEMP")).asInt();
    const QString ano = lista().value(QStringLiteral("ANO")).asString().trimmed();
    if (excluirRestoAPagar(BancoAno(), ContextoRP::atual(), nemp, ano))
        lista().refresh();
    else
        lista().locate(QStringLiteral("NEMP;ANO"), {nemp, ano});
}

} // namespace tavrin
