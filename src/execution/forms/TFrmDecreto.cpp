#include "execution/forms/TFrmDecreto.h"

#include "core/Contexto.h"
#include "core/Interaction.h"
#include "db/Query.h"
#include "execution/Decreto.h"
#include "execution/FichaDotacao.h"
#include "execution/ReservaDecreto.h"
#include "planning/SaldoDotacao.h"
#include "execution/TQrEmi_Decreto.h"
#include "execution/TdmFinanceiro.h"
#include "execution/TelaDecreto.h"
#include "execution/forms/TFrmSelecionarCodReduzido.h"
#include "kit/Mascaras.h"
#include "kit/forms/CorpoRolavel.h"
#include "kit/forms/ComboLookup.h"
#include "kit/forms/EditCodigo.h"
#include "kit/forms/EditDinheiro.h"
#include "kit/forms/EditMascara.h"
#include "kit/forms/EditTexto.h"
#include "kit/forms/EnterAvanca.h"
#include "kit/forms/GradeDataset.h"
#include "kit/forms/SaidaCampo.h"
#include "report/forms/ReportOutput.h"

#include <algorithm>

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tavrin {

namespace {

QString mesAno(const QString& competencia)
{
    return competencia.left(2) + QLatin1Char('/') + competencia.mid(2, 4);
}

QPushButton* botaoDecreto(const QString& texto, const char* nome, QWidget* pai, QBoxLayout* l)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromLatin1(nome));
    l->addWidget(b);
    return b;
}

} // namespace

void abrirDecreto(QWidget* dono)
{
    if (!nivelDecretoPermitido(ctx().NivelAcesso))
        return;
    TFrmDecreto janela(dono);
    janela.exibir();
}

TFrmDecreto::TFrmDecreto(QWidget* parent)
    : JanelaModal(parent), ctx_(ContextoDecreto::atual()), dm_(TdmFinanceiro::criar()), banco_(dm_->database())
{
    setObjectName(QStringLiteral("TFrmDecreto"));
    setWindowTitle(kCaptionDecreto);
    diario_ = decretoDiario(banco_, ctx_.unidade);
    paginas_ = new QTabWidget(this);
    paginas_->setObjectName(QStringLiteral("PageControl1"));

    // First tab: the decrees of the competência.
    lista_ = new QWidget;
    auto* ll = new QVBoxLayout(lista_);
    competencia_ = new QLabel(QStringLiteral(" Competência Ativa ") + mesAno(ctx_.competencia), lista_);
    ultimo_ = new QLabel(rotuloUltimoDecreto(banco_, ctx_.competencia), lista_);
    ultimo_->setObjectName(QStringLiteral("lbUltimoDecreto"));
    ll->addWidget(competencia_);
    ll->addWidget(ultimo_);
    auto* lc = new QHBoxLayout;
    consulta_ = new EditCodigo(4, lista_);
    consulta_->setObjectName(QStringLiteral("EditConsulta"));
    lc->addWidget(new QLabel(QStringLiteral(" Consulta "), lista_));
    lc->addWidget(consulta_);
    auto* buscar = botaoDecreto(QStringLiteral("Pesquisar"), "btnConsulta", lista_, lc);
    lc->addStretch();
    ll->addLayout(lc);
    grade_ = new GradeDataset(dm_->cdsExibirDecreto, lista_);
    grade_->setObjectName(QStringLiteral("DBGrid1"));
    ll->addWidget(grade_, 1);
    totais_ = new QLabel(lista_);
    totais_->setObjectName(QStringLiteral("lbTotais"));
    lei_ = new QLabel(lista_);
    lei_->setObjectName(QStringLiteral("lbLei"));
    ll->addWidget(totais_);
    ll->addWidget(lei_);
    auto* lb = new QHBoxLayout;
    auto* incluir = botaoDecreto(QStringLiteral("&Incluir"), "btnIncluir", lista_, lb);
    auto* exibir = botaoDecreto(QStringLiteral("&Exibir "), "btnExibir", lista_, lb);
    auto* imprimir = botaoDecreto(QStringLiteral("Imprimir Decreto"), "btnImprimirDecreto", lista_, lb);
    auto* reservar = botaoDecreto(QStringLiteral("Reservar Número"), "btnReservar", lista_, lb);
    auto* informacoes = botaoDecreto(QStringLiteral("Imprimir informações"), "btnInformacoes", lista_, lb);
    auto* sair = botaoDecreto(QStringLiteral("&Sair"), "btnSair", lista_, lb);
    ll->addLayout(lb);

    // Second tab: the lines of one decree and the line panel.
    manutencao_ = new QWidget;
    auto* lm = new QVBoxLayout(manutencao_);
    ordem_ = new QComboBox(manutencao_);
    ordem_->setObjectName(QStringLiteral("cbOrdem"));
    ordem_->addItems({QStringLiteral("Número"), QStringLiteral("Órgão"), QStringLiteral("Ação"),
                      QStringLiteral("Nat.Desp."), QStringLiteral("Valor")});
    auto* lo = new QHBoxLayout;
    lo->addWidget(new QLabel(QStringLiteral(" Ordenar por... "), manutencao_));
    lo->addWidget(ordem_);
    lo->addStretch();
    lm->addLayout(lo);
    gradeLinhas_ = new GradeDataset(dm_->cdsTBDecretoAux, manutencao_);
    gradeLinhas_->setObjectName(QStringLiteral("DBGrid2"));
    lm->addWidget(gradeLinhas_, 1);
    operacoes_ = new QGroupBox(QStringLiteral(" Operações "), manutencao_);
    auto* lop = new QHBoxLayout(operacoes_);
    auto* incluirLinha = botaoDecreto(QStringLiteral("I&ncluir"), "btnIncluirLinha", operacoes_, lop);
    auto* alterarLinha = botaoDecreto(QStringLiteral("&Alterar"), "btnAlterar", operacoes_, lop);
    auto* excluirLinha = botaoDecreto(QStringLiteral("&Excluir"), "btnExcluir", operacoes_, lop);
    lm->addWidget(operacoes_);

    painelLinha_ = new QWidget(manutencao_);
    auto* f = new QFormLayout(painelLinha_);
    numero_ = new EditCodigo(kDigitosCampoNumeroDecreto, painelLinha_);
    numero_->setObjectName(QStringLiteral("EditNumero"));
    f->addRow(QStringLiteral("Número"), numero_);
    data_ = new EditMascara(kMascaraData, painelLinha_);
    data_->setObjectName(QStringLiteral("EditData"));
    f->addRow(QStringLiteral("Data"), data_);
    codigo_ = new EditCodigo(9, painelLinha_);
    codigo_->setObjectName(QStringLiteral("EditCodigoReduzido"));
    f5_ = new QPushButton(QStringLiteral("(F5)"), painelLinha_);
    f5_->setObjectName(QStringLiteral("btnF5"));
    auto* lcod = new QHBoxLayout;
    lcod->addWidget(codigo_);
    lcod->addWidget(f5_);
    f->addRow(QStringLiteral("Código Reduzido"), lcod);
    // The seven appropriation fields: a code typed beside the list naming
    // it, so a special or extraordinary credit can name an appropriation
    // the budget does not have yet.
    const QList<CampoChaveDecreto> campos = camposChaveDecreto(ctx().VersaoFonte);
    for (int i = 0; i < 7; ++i) {
        const CampoChaveDecreto& c = campos[i];
        chaves_[i] = new EditCodigo(c.tamanho, painelLinha_);
        chaves_[i]->setObjectName(QStringLiteral("Edit") + c.nome);
        listas_[i] = std::make_unique<db::Dataset>(QStringLiteral("cdsLista") + c.nome, &banco_, c.sqlLista);
        nomes_[i] = new ComboLookup(painelLinha_);
        nomes_[i]->setObjectName(QStringLiteral("Lookup") + c.nome);
        nomes_[i]->configurar(*listas_[i], QStringLiteral("CODIGO"), QStringLiteral("DESCR"), true);
        // Tab goes from code to code; the list is chosen with the mouse.
        nomes_[i]->setFocusPolicy(Qt::ClickFocus);
        auto* linha = new QHBoxLayout;
        linha->addWidget(chaves_[i]);
        linha->addWidget(nomes_[i], 1);
        f->addRow(c.rotulo, linha);
        QLineEdit* codigo = chaves_[i];
        ComboLookup* nome = nomes_[i];
        connect(codigo, &QLineEdit::textChanged, nome, [nome](const QString& t) { nome->definirChave(t.trimmed()); });
        connect(nome, &ComboLookup::chaveAlterada, codigo, [codigo, nome] {
            if (!nome->chave().isNull())
                codigo->setText(nome->chave().asString().trimmed());
        });
        if (i > 0)
            setTabOrder(chaves_[i - 1], chaves_[i]);
    }
    tipo_ = new QComboBox(painelLinha_);
    tipo_->setObjectName(QStringLiteral("cbTipo"));
    tipo_->addItem(QStringLiteral("Suplementação"), QStringLiteral("S"));
    tipo_->addItem(QStringLiteral("Anulação"), QStringLiteral("A"));
    tipo_->addItem(QStringLiteral("Especial"), QStringLiteral("E"));
    tipo_->addItem(QStringLiteral("Extraordinário"), QStringLiteral("X"));
    f->addRow(QStringLiteral(" Tipo de Decreto "), tipo_);
    leis_ = new QComboBox(painelLinha_);
    leis_->setObjectName(QStringLiteral("cbLei"));
    for (const LeiAutorizativa& lei : leisParaDecreto(banco_))
        leis_->addItem(lei.numero + QStringLiteral(" - ") + lei.descricao, lei.numero);
    f->addRow(QStringLiteral("Lei"), leis_);
    auto* grupoValor = new QGroupBox(QStringLiteral(" Valor do Decreto "), painelLinha_);
    auto* fv = new QFormLayout(grupoValor);
    valor_ = new EditDinheiro(grupoValor);
    valor_->setObjectName(QStringLiteral("EditValor"));
    saldo_ = new QLabel(QStringLiteral("0,00"), grupoValor);
    saldo_->setObjectName(QStringLiteral("lbSaldo"));
    fv->addRow(QStringLiteral("Valor R$"), valor_);
    fv->addRow(QStringLiteral("Saldo da Ficha R$"), saldo_);
    f->addRow(grupoValor);
    auto* grupoOrigem =
        new QGroupBox(QStringLiteral(" Indicar a origem do Recurso Financeiro  -  Valor R$ "), painelLinha_);
    grupoOrigem->setObjectName(QStringLiteral("gbOrigem"));
    auto* fo = new QFormLayout(grupoOrigem);
    sf_ = new EditDinheiro(grupoOrigem);
    ea_ = new EditDinheiro(grupoOrigem);
    ad_ = new EditDinheiro(grupoOrigem);
    oc_ = new EditDinheiro(grupoOrigem);
    sf_->setObjectName(QStringLiteral("EditSF"));
    ea_->setObjectName(QStringLiteral("EditEA"));
    ad_->setObjectName(QStringLiteral("EditAD"));
    oc_->setObjectName(QStringLiteral("EditOC"));
    fo->addRow(QStringLiteral("por Superáviti Financ."), sf_);
    fo->addRow(QStringLiteral("por Excesso "), ea_);
    fo->addRow(QStringLiteral("por Anulação Dotação"), ad_);
    fo->addRow(QStringLiteral("por Op. Crédito "), oc_);
    f->addRow(grupoOrigem);
    // The line panel scrolls, so the window fits a 1366x768 screen.
    lm->addWidget(new CorpoRolavel(painelLinha_, manutencao_), 3);
    auto* lg = new QHBoxLayout;
    gravar_ = botaoDecreto(QStringLiteral("&Gravar"), "btnGravar", manutencao_, lg);
    cancelar_ = botaoDecreto(QStringLiteral("&Cancelar"), "btnCancelar", manutencao_, lg);
    auto* btnVoltar = botaoDecreto(QStringLiteral("&Voltar"), "btnVoltar", manutencao_, lg);
    lm->addLayout(lg);

    paginas_->addTab(lista_, QStringLiteral("Decreto"));
    paginas_->addTab(manutencao_, QStringLiteral("Manutenção"));
    auto* l = new QVBoxLayout(this);
    l->addWidget(paginas_);
    EnterAvanca::aplicar(this);
    // As tall as a 1366x768 screen holds: the line panel shows whole there.
    resize(900, 740);

    connect(buscar, &QPushButton::clicked, this, [this] {
        if (consulta_->text().size() != 4)
            return;
        if (!dm_->cdsExibirDecreto.locate(QStringLiteral("NUMERO"), {db::Value(consulta_->text())}))
            ui().warning(kMsgDecretoNaoCadastrado, kCaptionSistema);
    });
    connect(incluir, &QPushButton::clicked, this, [this] {
        numeroAtual_.clear();
        listarLinhasDecreto(dm_->cdsTBDecretoAux, QString());
        paginas_->setCurrentWidget(manutencao_);
        podeSair_ = true;
        this->incluirLinha();
    });
    connect(exibir, &QPushButton::clicked, this, [this] {
        if (dm_->cdsExibirDecreto.isEmpty())
            return;
        exibirDecreto(dm_->cdsExibirDecreto.value(QStringLiteral("NUMERO")).asString().trimmed());
        podeSair_ = false;
    });
    connect(sair, &QPushButton::clicked, this, &QDialog::reject);
    connect(imprimir, &QPushButton::clicked, this, &TFrmDecreto::imprimirDecreto);
    connect(informacoes, &QPushButton::clicked, this, &TFrmDecreto::imprimirInformacoes);
    connect(reservar, &QPushButton::clicked, this, [this] {
        TUnitReservarNDecreto janela(*dm_, this);
        janela.exibir();
    });
    connect(ordem_, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!numeroAtual_.isEmpty())
            listarLinhasDecreto(dm_->cdsTBDecretoAux, numeroAtual_, i);
    });
    connect(incluirLinha, &QPushButton::clicked, this, &TFrmDecreto::incluirLinha);
    connect(alterarLinha, &QPushButton::clicked, this, &TFrmDecreto::alterarLinha);
    connect(excluirLinha, &QPushButton::clicked, this, &TFrmDecreto::excluirLinha);
    connect(gravar_, &QPushButton::clicked, this, &TFrmDecreto::gravar);
    connect(cancelar_, &QPushButton::clicked, this, &TFrmDecreto::encerrarEdicao);
    connect(btnVoltar, &QPushButton::clicked, this, &TFrmDecreto::voltar);
    // Checked when the operator leaves the field, not when a question over
    // the window (Escape's) takes the focus: one message at a time.
    aoSairDoCampo(numero_, [this] { sairNumero(); });
    // Left for a button by the mouse, the date is the save's to check (or
    // dropped with the line).
    aoSairDoCampo(
        data_, [this] { sairData(); }, indoParaBotao);
    connect(codigo_, &QLineEdit::editingFinished, this, [this] {
        if (!codigo_->text().trimmed().isEmpty())
            localizarCodigo(codigo_->text());
    });
    connect(chaves_[6], &QLineEdit::editingFinished, this, &TFrmDecreto::sairFonte);
    codigo_->installEventFilter(this);
    connect(f5_, &QPushButton::clicked, this, [this] {
        const QString c = codigo_->text().trimmed().isEmpty() ? selecionarCodigoReduzido(this) : codigo_->text();
        if (!c.isEmpty()) {
            codigo_->setText(c);
            localizarCodigo(c);
        }
    });
    connect(tipo_, &QComboBox::currentIndexChanged, this, [this] {
        const QString t = tipo_->currentData().toString();
        for (EditDinheiro* e : {sf_, ea_, oc_})
            e->setEnabled(t != QLatin1String("A"));
        if (t == QLatin1String("A")) {
            for (EditDinheiro* e : {sf_, ea_, oc_})
                e->definirValor(Currency());
            ad_->definirValor(valor_->valorOuZero());
            coberturaProposta_ = true;
        } else if (t == QLatin1String("X")) {
            for (EditDinheiro* e : {sf_, ea_, ad_, oc_})
                e->definirValor(Currency());
            coberturaProposta_ = true;
        }
    });
    connect(valor_, &QLineEdit::editingFinished, this, &TFrmDecreto::sairValor);
    // A source typed is the operator's cover: the form no longer proposes it.
    for (EditDinheiro* e : {sf_, ea_, ad_, oc_})
        connect(e, &QLineEdit::textEdited, this, [this] { coberturaProposta_ = false; });

    // A line being typed on the maintenance tab: Escape or the window's
    // close asks before dropping it. The order of the lines is no change.
    paginaDeManutencao(manutencao_);
    camposDeConsulta({ordem_});
    recarregarPrimeiraAba();
    encerrarEdicao();
    paginas_->setTabVisible(1, false);
}

TFrmDecreto::~TFrmDecreto()
{
    dm_->cdsExibirDecreto.close();
    dm_->cdsTBDecretoAux.close();
}

void TFrmDecreto::recarregarPrimeiraAba()
{
    listarDecretos(dm_->cdsExibirDecreto, ctx_.competencia);
    const PaineisDecretos p = totaisDecretos(banco_, ctx_.competencia);
    totais_->setText(textoPaineisDecretos(p, ctx_.competencia));
    QString texto = QStringLiteral("Informção da Lei Orçamentária (suplementação por Anulação de Dotação) ");
    if (const auto lei = leiOrcamentaria(banco_)) {
        const TotaisLei t = totaisLei(banco_, lei->numero);
        const Currency superavit = superavitDisponivel(banco_);
        texto +=
            QStringLiteral("\nValor da Lei Orçamentária: %1   Suplementação Autorizada (por anulação): %2   Valor "
                           "Suplementado (por anulação): %3\nSaldo para Suplementação (por Anulação de Dotação): %4   "
                           "Saldo para Suplementação (por Superáviti Financeiro): %5")
                .arg(lei->valor.format(), lei->autorizado().format(), t.valorAD.format(),
                     (lei->autorizado() - t.valorAD).format(), (superavit - t.valorSF).format());
    }
    lei_->setText(texto);
}

void TFrmDecreto::exibirDecreto(const QString& numero)
{
    numeroAtual_ = numero;
    listarLinhasDecreto(dm_->cdsTBDecretoAux, numero, ordem_->currentIndex());
    paginas_->setTabVisible(1, true);
    paginas_->setCurrentWidget(manutencao_);
}

LinhaDecreto TFrmDecreto::linhaDoRegistro() const
{
    const db::Dataset& d = dm_->cdsTBDecretoAux;
    return linhaDecretoDe([&d](const QString& c) { return d.value(c); });
}

LinhaDecreto TFrmDecreto::linhaDaTela() const
{
    LinhaDecreto l = anterior_ ? *anterior_ : LinhaDecreto{};
    if (!anterior_) {
        l.NUMERO = numero_->text().trimmed();
        l.ANO = ctx_.ano();
        l.DATA = QDate::fromString(data_->text(), QStringLiteral("dd/MM/yyyy"));
        // A code counts when its list names it (the save asks for all seven).
        auto chave = [this](int i) { return nomes_[i]->chave().isNull() ? QString() : chaves_[i]->text().trimmed(); };
        l.ORGAO = chave(0);
        l.FUNCAO = chave(1);
        l.SUBFUNCAO = chave(2);
        l.PROGRAMA = chave(3);
        l.ACAO = chave(4);
        l.NDESP = chave(5);
        l.FONTE = chave(6);
        l.TIPO = tipo_->currentData().toString().at(0);
        l.LEI = leis_->currentData().toString();
    }
    l.VALOR = valor_->valorOuZero();
    l.VALOR_SF = sf_->valorOuZero();
    l.VALOR_EA = ea_->valorOuZero();
    l.VALOR_AD = ad_->valorOuZero();
    l.VALOR_OC = oc_->valorOuZero();
    return l;
}

void TFrmDecreto::incluirLinha()
{
    modo_ = ModoDecreto::Incluir;
    anterior_.reset();
    painelLinha_->setEnabled(true);
    gravar_->setEnabled(true);
    cancelar_->setEnabled(true);
    operacoes_->setEnabled(false);
    paginas_->setTabVisible(1, true);
    const bool novo = numeroAtual_.isEmpty();
    numero_->setEnabled(novo);
    data_->setEnabled(novo);
    numero_->setText(novo ? QString() : numeroAtual_);
    if (!novo && !dm_->cdsTBDecretoAux.isEmpty())
        data_->definirValor(
            dm_->cdsTBDecretoAux.value(QStringLiteral("DATA")).asDate().toString(QStringLiteral("ddMMyyyy")));
    codigo_->clear();
    codigo_->setEnabled(true);
    f5_->setEnabled(true);
    for (auto& lista : listas_) {
        lista->close();
        lista->open();
    }
    limparChaves();
    habilitarChaves(true);
    tipo_->setEnabled(true);
    tipo_->setCurrentIndex(0);
    if (const auto lei = leiOrcamentaria(banco_, false))
        leis_->setCurrentIndex(leis_->findData(lei->numero));
    leis_->setEnabled(true);
    for (EditDinheiro* e : {valor_, sf_, ea_, ad_, oc_})
        e->definirValor(Currency());
    valorCoberto_ = Currency();
    coberturaProposta_ = true;
    alteracoesGravadas();
    (novo ? static_cast<QWidget*>(numero_) : codigo_)->setFocus();
}

void TFrmDecreto::alterarLinha()
{
    if (dm_->cdsTBDecretoAux.isEmpty())
        return;
    const LinhaDecreto l = linhaDoRegistro();
    if (!podeAlterarLinhaDecreto(banco_, ctx_, l))
        return;
    modo_ = ModoDecreto::Alterar;
    anterior_ = l;
    painelLinha_->setEnabled(true);
    for (QWidget* w : std::initializer_list<QWidget*>{numero_, data_, codigo_, tipo_, leis_})
        w->setEnabled(false);
    numero_->setText(l.NUMERO);
    data_->definirValor(l.DATA.toString(QStringLiteral("ddMMyyyy")));
    for (auto& lista : listas_) {
        lista->close();
        lista->open();
    }
    const QStringList k{l.ORGAO, l.FUNCAO, l.SUBFUNCAO, l.PROGRAMA, l.ACAO, l.NDESP, l.FONTE};
    for (int i = 0; i < 7; ++i)
        chaves_[i]->setText(k[i]);
    habilitarChaves(false);
    f5_->setEnabled(false);
    tipo_->setCurrentIndex(tipo_->findData(QString(l.TIPO)));
    valor_->definirValor(l.VALOR);
    sf_->definirValor(l.VALOR_SF);
    ea_->definirValor(l.VALOR_EA);
    ad_->definirValor(l.VALOR_AD);
    oc_->definirValor(l.VALOR_OC);
    // The saved cover stays as it is while the value does.
    valorCoberto_ = l.VALOR;
    coberturaProposta_ = false;
    saldo_->setText(SaldoDotacao(banco_, l.ORGAO, l.FUNCAO, l.SUBFUNCAO, l.PROGRAMA, l.ACAO, l.NDESP, l.FONTE,
                                 QStringLiteral("12") + ctx_.ano(), QString())
                        .format());
    gravar_->setEnabled(true);
    cancelar_->setEnabled(true);
    operacoes_->setEnabled(false);
    podeSair_ = false;
    alteracoesGravadas();
    valor_->setFocus();
}

void TFrmDecreto::excluirLinha()
{
    if (dm_->cdsTBDecretoAux.isEmpty())
        return;
    if (excluirLinhaDecreto(banco_, ctx_, linhaDoRegistro())) {
        listarLinhasDecreto(dm_->cdsTBDecretoAux, numeroAtual_, ordem_->currentIndex());
        podeSair_ = false;
    }
}

void TFrmDecreto::gravar()
{
    if (!modo_)
        return;
    for (const EditDinheiro* e : {valor_, sf_, ea_, ad_, oc_})
        e->valorConferido();
    LinhaDecreto l = linhaDaTela();
    TipoFicha ficha;
    const bool especial = l.TIPO == QLatin1Char('E') || l.TIPO == QLatin1Char('X');
    if (!verificarLinhaDecreto(banco_, ctx_, l, *modo_, anterior_))
        return;
    if (*modo_ == ModoDecreto::Incluir && especial &&
        !fichaExiste(banco_, {l.ORGAO, l.FUNCAO, l.SUBFUNCAO, l.PROGRAMA, l.ACAO, l.NDESP, l.FONTE}, ctx_.ano()))
        ficha = escolherTipoFicha(this);
    if (const auto recusa = escreverLinhaDecreto(banco_, ctx_, l, *modo_, anterior_, ficha)) {
        ui().warning(*recusa, kCaptionSistema);
        // A line the appropriation refuses is dropped; the others stay in edit.
        if (*recusa != kMsgDotacaoJaExistente)
            return;
    }
    numeroAtual_ = l.NUMERO;
    encerrarEdicao();
    listarLinhasDecreto(dm_->cdsTBDecretoAux, numeroAtual_, ordem_->currentIndex());
    if (diario_) {
        podeSair_ = false;
        mostrarSaldoDecreto();
    }
}

void TFrmDecreto::encerrarEdicao()
{
    // Saved or dropped by "&Cancelar": nothing typed is pending.
    alteracoesGravadas();
    modo_.reset();
    anterior_.reset();
    codigo_->clear();
    limparChaves();
    for (auto& lista : listas_)
        lista->close();
    saldo_->setText(QStringLiteral("0,00"));
    painelLinha_->setEnabled(false);
    gravar_->setEnabled(false);
    cancelar_->setEnabled(false);
    operacoes_->setEnabled(true);
}

void TFrmDecreto::sairValor()
{
    const Currency valor = valor_->valorOuZero();
    const QString tipo = tipo_->currentData().toString();
    if (coberturaProposta_) {
        // The form's own proposal: the whole value under annulment (nothing
        // for an extraordinary credit) until the operator types the cover.
        for (EditDinheiro* e : {sf_, ea_, oc_})
            e->definirValor(Currency());
        ad_->definirValor(tipo == QLatin1String("X") ? Currency() : valor);
        valorCoberto_ = valor;
        return;
    }
    // A cover the operator gave, or the saved line's, stays while the value
    // does: passing through the field changes nothing.
    if (valor == valorCoberto_)
        return;
    valorCoberto_ = valor;
    if (tipo == QLatin1String("A")) {
        ad_->definirValor(valor);
        return;
    }
    // The cover was given for another value: it is asked again, never moved
    // to another source behind the operator's back (the save refuses a value
    // the sources do not make up).
    for (EditDinheiro* e : {sf_, ea_, ad_, oc_})
        e->definirValor(Currency());
    if (tipo != QLatin1String("X"))
        sf_->setFocus();
}

void TFrmDecreto::voltar()
{
    // Leaving the line being typed asks first, as Escape does.
    if (!descartarAlteracoes())
        return;
    encerrarEdicao();
    if (!diario_ || podeSair_) {
        paginas_->setTabVisible(1, false);
        paginas_->setCurrentWidget(lista_);
        recarregarPrimeiraAba();
        return;
    }
    mostrarSaldoDecreto();
}

void TFrmDecreto::mostrarSaldoDecreto()
{
    const QString numero = dm_->cdsTBDecretoAux.isEmpty()
                               ? numeroAtual_
                               : dm_->cdsTBDecretoAux.value(QStringLiteral("NUMERO")).asString().trimmed();
    const SaldoDecreto s = saldoDecreto(banco_, numero);
    podeSair_ = s.equilibrado;
    ui().info(textoSaldoDecreto(s, numero, ctx_.ano()), QStringLiteral("Decretos"));
}

void TFrmDecreto::localizarCodigo(const QString& codigo)
{
    const auto d = dotacaoDoDecreto(banco_, ctx_, codigo);
    if (!d) {
        saldo_->setText(QStringLiteral("0,00"));
        return;
    }
    mostrarDotacao(*d);
    habilitarChaves(false);
    tipo_->setFocus();
}

void TFrmDecreto::mostrarDotacao(const Dotacao& d)
{
    const QStringList k{d.orgao, d.funcao, d.subfuncao, d.programa, d.acao, d.ndesp, d.fonte};
    for (int i = 0; i < 7; ++i)
        chaves_[i]->setText(k[i]);
    saldo_->setText(SaldoDotacao(banco_, d.orgao, d.funcao, d.subfuncao, d.programa, d.acao, d.ndesp, d.fonte,
                                 QStringLiteral("12") + ctx_.ano(), QString())
                        .format());
}

void TFrmDecreto::limparChaves()
{
    for (QLineEdit* e : chaves_)
        e->clear();
}

void TFrmDecreto::habilitarChaves(bool sim)
{
    for (int i = 0; i < 7; ++i) {
        chaves_[i]->setEnabled(sim);
        nomes_[i]->setEnabled(sim);
    }
}

void TFrmDecreto::mostrarSaldoChaves()
{
    const LinhaDecreto l = linhaDaTela();
    saldo_->setText(SaldoDotacao(banco_, l.ORGAO, l.FUNCAO, l.SUBFUNCAO, l.PROGRAMA, l.ACAO, l.NDESP, l.FONTE,
                                 QStringLiteral("12") + ctx_.ano(), QString())
                        .format());
}

void TFrmDecreto::sairFonte()
{
    if (!modo_ || *modo_ != ModoDecreto::Incluir || !chaves_[6]->isEnabled())
        return;
    const bool classeIncompleta = std::any_of(chaves_.begin(), chaves_.begin() + 4,
                                              [](const QLineEdit* e) { return e->text().trimmed().isEmpty(); });
    if (!classeIncompleta) {
        // All seven typed: the appropriation named (a special or extraordinary
        // credit may open it; its balance is then zero).
        mostrarSaldoChaves();
        return;
    }
    if (const auto d =
            dotacaoDoDecretoPorAcao(banco_, ctx_, chaves_[4]->text(), chaves_[5]->text(), chaves_[6]->text())) {
        mostrarDotacao(*d);
        return;
    }
    limparChaves();
    saldo_->setText(QStringLiteral("0,00"));
}

void TFrmDecreto::sairNumero()
{
    if (!modo_ || *modo_ != ModoDecreto::Incluir)
        return;
    const std::optional<QString> numero = numeroDecretoDigitado(numero_->text());
    if (!numero) {
        numero_->clear();
        numero_->setFocus();
        return;
    }
    if (*numero != numero_->text())
        numero_->setText(*numero);
    if (numero_->text().size() != 4)
        return;
    if (!numeroDecretoLivre(banco_, numero_->text())) {
        numero_->clear();
        numero_->setFocus();
        return;
    }
    listarLinhasDecreto(dm_->cdsTBDecretoAux, numero_->text(), ordem_->currentIndex());
    if (!dm_->cdsTBDecretoAux.isEmpty()) {
        data_->definirValor(
            dm_->cdsTBDecretoAux.value(QStringLiteral("DATA")).asDate().toString(QStringLiteral("ddMMyyyy")));
        data_->setEnabled(false);
        sairData();
    } else {
        data_->setEnabled(true);
    }
}

void TFrmDecreto::sairData()
{
    if (!modo_ || *modo_ != ModoDecreto::Incluir)
        return;
    if (!verificarDataDecreto(ctx_, QDate::fromString(data_->text(), QStringLiteral("dd/MM/yyyy")), diario_))
        data_->setFocus();
}

// F5 in the reduced-code field opens the appropriation pick whatever the
// field holds; the button asks it only of an empty field.
bool TFrmDecreto::eventFilter(QObject* alvo, QEvent* e)
{
    if (alvo == codigo_ && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F5) {
        const QString c = selecionarCodigoReduzido(this);
        if (!c.isEmpty()) {
            codigo_->setText(c);
            localizarCodigo(c);
        }
        return true;
    }
    return JanelaModal::eventFilter(alvo, e);
}

void TFrmDecreto::imprimirDecreto()
{
    if (dm_->cdsExibirDecreto.isEmpty())
        return;
    TQrEmi_Decreto rel(1);
    rel.setRows(consultaDecretoImpressao(
        banco_, dm_->cdsExibirDecreto.value(QStringLiteral("NUMERO")).asString().trimmed(), ctx_.ano(), ctx_.unidade));
    rel.prepararComTotal();
    hide();
    report::showPreview(report::preparerOf(rel), {}, parentWidget());
    show();
    activateWindow();
}

void TFrmDecreto::imprimirInformacoes()
{
    TQrRelInformacoesPercentuaisSuplementacao rel(lerInformacoesSuplementacao(banco_), ctx_.ano());
    report::showPreview(report::preparerOf(rel), {}, this);
}

TUnitReservarNDecreto::TUnitReservarNDecreto(TdmFinanceiro& dm, QWidget* parent) : JanelaModal(parent)
{
    setObjectName(QStringLiteral("TUnitReservarNDecreto"));
    setWindowTitle(kCaptionReservarDecreto);
    db::Dataset& ds = dm.cdsResDecreto;
    ds.close();
    ds.open();
    auto* l = new QVBoxLayout(this);
    auto* grupo = new QGroupBox(QStringLiteral(" Números Reservados "), this);
    auto* lg = new QVBoxLayout(grupo);
    auto* grade = new GradeDataset(ds, grupo);
    grade->setObjectName(QStringLiteral("DBGrid1"));
    lg->addWidget(grade);
    l->addWidget(grupo);
    auto* info = new QGroupBox(QStringLiteral(" Informações "), this);
    auto* f = new QFormLayout(info);
    auto* numero = new EditCodigo(4, info);
    numero->setObjectName(QStringLiteral("EditNumero"));
    auto* entidade = new EditTexto(EditTexto::Caixa::Maiuscula, info);
    entidade->setMaxLength(20);
    entidade->setObjectName(QStringLiteral("EditEntidade"));
    f->addRow(QStringLiteral("Número"), numero);
    f->addRow(QStringLiteral("Entidade"), entidade);
    l->addWidget(info);
    auto* lb = new QHBoxLayout;
    auto* incluir = botaoDecreto(QStringLiteral("&Incluir"), "btnIncluir", this, lb);
    auto* excluir = botaoDecreto(QStringLiteral("&Excluir"), "btnExcluir", this, lb);
    auto* sair = botaoDecreto(QStringLiteral("&Sair"), "btnSair", this, lb);
    l->addLayout(lb);
    connect(incluir, &QPushButton::clicked, this, [&ds, numero, entidade, db = &dm.database()] {
        if (reservarNumeroDecreto(*db, numero->text(), entidade->text())) {
            numero->clear();
            entidade->clear();
            ds.refresh();
        }
        numero->setFocus();
    });
    connect(excluir, &QPushButton::clicked, this, [&ds, db = &dm.database()] {
        if (ds.isEmpty())
            return;
        if (excluirReservaDecreto(*db, ds.value(QStringLiteral("NUMERO")).asString().trimmed()))
            ds.refresh();
    });
    connect(sair, &QPushButton::clicked, this, &QDialog::accept);
}

TipoFicha escolherTipoFicha(QWidget* parent)
{
    QDialog d(parent);
    d.setObjectName(QStringLiteral("TFrmCad_AuxiliarTBLOADespesas"));
    d.setWindowTitle(QStringLiteral("Cadastro Ficha Orçamentária"));
    auto* l = new QVBoxLayout(&d);
    auto grupo = [&](const QString& a, const QString& b) {
        auto* g = new QGroupBox(QStringLiteral("Tipo*"), &d);
        auto* lg = new QHBoxLayout(g);
        auto* ra = new QRadioButton(a, g);
        auto* rb = new QRadioButton(b, g);
        ra->setObjectName(QStringLiteral("rb") + a);
        rb->setObjectName(QStringLiteral("rb") + b);
        ra->setChecked(true);
        lg->addWidget(ra);
        lg->addWidget(rb);
        l->addWidget(g);
        return ra;
    };
    QRadioButton* ordinario = grupo(QStringLiteral("Ordinário"), QStringLiteral("Vinculado"));
    QRadioButton* fiscal = grupo(QStringLiteral("Fiscal"), QStringLiteral("Seguridade"));
    auto* ok = new QPushButton(QStringLiteral("&Ok"), &d);
    ok->setObjectName(QStringLiteral("btnOk"));
    l->addWidget(ok);
    QObject::connect(ok, &QPushButton::clicked, &d, &QDialog::accept);
    d.exec();
    return {ordinario->isChecked() ? QLatin1Char('O') : QLatin1Char('V'),
            fiscal->isChecked() ? QLatin1Char('F') : QLatin1Char('S')};
}

} // namespace tavrin
