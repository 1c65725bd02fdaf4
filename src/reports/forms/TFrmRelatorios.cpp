#include "reports/forms/TFrmRelatorios.h"

#include "core/Contexto.h"
#include "core/Interaction.h"
#include "execution/Empenho.h"
#include "execution/forms/TTelaExecucao.h"
#include "kit/forms/CorpoRolavel.h"
#include "kit/forms/EditCodigo.h"
#include "kit/forms/EditMascara.h"
#include "kit/forms/GrupoRadio.h"
#include "kit/forms/ListaLegendas.h"
#include "report/forms/ReportOutput.h"
#include "reports/TdmRelatorios.h"
#include "reports/execucao/RelatoriosExecucao.h"
#include "reports/documentos/RelatoriosEmissaoGuias.h"
#include "reports/execucao/RelatoriosTesouraria.h"
#include "reports/forms/TFrmIntervaloEmpenho.h"
#include "reports/forms/TFrmPrepararImpressao.h"
#include "shell/Bancos.h"
#include "shell/ListaCodigos.h"
#include "shell/TdmRelFinanceiro.h"
#include "shell/forms/TFrmPesquisaGeral.h"
#include "shell/forms/TFrmPrincipal.h"
#include "shell/forms/TFrmSelecaoCampo.h"
#include "shell/forms/TFrmSelecaoGenerica.h"
#include "shell/forms/TFrmSelecionarFornec.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>
#include <stdexcept>

namespace tavrin {

namespace {

const AbaRelatorios kAbas[] = {AbaRelatorios::Gerencial, AbaRelatorios::ExecucaoOrcamentaria, AbaRelatorios::Receitas,
                               AbaRelatorios::RestosAPagar, AbaRelatorios::EmissaoGuias};

// The data modules the reports read, held while the launcher is open.
std::shared_ptr<void> criarModulos()
{
    auto rel = TdmRelatorios::criar();
    auto fin = TdmRelFinanceiro::criar();
    return std::make_shared<std::pair<decltype(rel), decltype(fin)>>(rel, fin);
}

} // namespace

TFrmRelatorios::TFrmRelatorios(QWidget* parent) : JanelaModal(parent), modulos_(criarModulos())
{
    setObjectName(QStringLiteral("TFrmRelatorios"));
    setWindowTitle(QStringLiteral("Relatórios"));

    auto* raiz = new QVBoxLayout(this);
    auto* topo = new QHBoxLayout;
    paginas_ = new QTabWidget(this);
    paginas_->setObjectName(QStringLiteral("PageControl1"));
    // The lists of reports scroll; the printing buttons and the filters stay in view.
    for (AbaRelatorios aba : kAbas)
        paginas_->addTab(new CorpoRolavel(montarAba(aba), paginas_), legendaAba(aba));
    topo->addWidget(paginas_, 1);
    topo->addWidget(montarImpressao());
    raiz->addLayout(topo);
    raiz->addWidget(montarFiltros());

    // Opening state: the whole month of the competência, no report chosen.
    competenciaEscolhida(ctx().CompetenciaAtual);
    paginas_->setCurrentIndex(0);

    dialogos.escolherCampo = [this]() -> std::optional<FiltroExtrato> {
        TFrmSelecaoCampo janela(this);
        if (janela.exibir() != QDialog::Accepted)
            return std::nullopt;
        return filtroDaSelecao(janela.campos()->indice(), janela.codigo()->text());
    };
    dialogos.escolherCredores = [this]() -> std::optional<QStringList> {
        ctx().CodigosSelecionados = QStringLiteral("5");
        {
            TFrmSelecaoGenerica janela(BancoAno(), this);
            janela.exibir();
        }
        const QString resposta = ctx().CodigosSelecionados.trimmed();
        // "0" (Cancelar) and "5" (window closed) are no choice.
        if (resposta.isEmpty() || resposta == QLatin1String("0") || resposta == QLatin1String("5"))
            return std::nullopt;
        return CodigosDaLista(resposta);
    };
    dialogos.escolherUnidadesGestoras = [this]() -> std::optional<QStringList> {
        ctx().CodigosSelecionados = QStringLiteral("1");
        {
            TFrmSelecaoGenerica janela(BancoAno(), this);
            janela.exibir();
        }
        const QString resposta = ctx().CodigosSelecionados.trimmed();
        // Empty (Cancelar) and "1" (window closed) are no choice.
        if (resposta.isEmpty() || resposta == QLatin1String("1"))
            return std::nullopt;
        return CodigosDaLista(resposta);
    };
    dialogos.escolherContas = [this]() -> std::optional<QList<int>> {
        ctx().CodigosSelecionados = QStringLiteral("1");
        {
            TFrmPesquisaGeral janela(BancoAno(), this);
            janela.exibir();
        }
        QList<int> contas;
        for (const QString& c : CodigosDaLista(ctx().CodigosSelecionados.trimmed()))
            if (somenteDigitos(c))
                contas << c.toInt();
        return contas;
    };
    // Closing the pick without "Selecionar" is no choice.
    dialogos.escolherFornecedor = [this]() -> std::optional<QString> {
        TFrmSelecionarFornec janela(BancoAno(), this);
        if (janela.exibir() != QDialog::Accepted)
            return std::nullopt;
        return ctx().FornecedorSelecionado;
    };
    dialogos.escolherIntervaloEmpenho = [this]() -> std::optional<IntervaloEmpenho> {
        // The dialog answers what was chosen; the launcher's period stays as it is.
        TFrmIntervaloEmpenho janela(ctx().CompetenciaAtual, this);
        janela.exibir();
        return janela.resultado();
    };
    dialogos.imprimirDocumento = [this](const PedidoDocumento& pedido) {
        TFrmPrepararImpressao janela(pedido, this);
        janela.exibir();
    };
    enviar = [this](report::Report& r, Destino d, const QString& arquivo) {
        if (d == Destino::Excel || d == Destino::Rtf) {
            gravarArquivoRelatorio(r, d, arquivo);
            return;
        }
        QString erro;
        if (!report::emitir(r, codigoDestino(d), arquivo, 1, this, &erro) && !erro.isEmpty())
            throw std::runtime_error(erro.toStdString());
    };
}

TFrmRelatorios::~TFrmRelatorios()
{
    if (!fechado_)
        lancador_.fechar();
}

void TFrmRelatorios::done(int r)
{
    if (!fechado_) {
        fechado_ = true;
        lancador_.fechar();
    }
    JanelaModal::done(r);
}

QWidget* TFrmRelatorios::montarAba(AbaRelatorios aba)
{
    auto* pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("TabSheet%1").arg(int(aba) + 1));
    auto* grade = new QGridLayout(pagina);
    auto* grupo = new QButtonGroup(pagina);
    grupo->setExclusive(true);
    grupos_[aba] = grupo;
    int linha = 0;
    for (const ItemRelatorio& i : catalogoRelatorios()) {
        if (i.aba != aba)
            continue;
        auto* numero = new QLabel(QStringLiteral("%1").arg(i.linha, 2, 10, QLatin1Char('0')), pagina);
        numero->setStyleSheet(QStringLiteral("color: blue"));
        auto* botao = new QRadioButton(i.legenda, pagina);
        botao->setObjectName(i.botao);
        grupo->addButton(botao);
        // The filter hint belongs to its report's line (many lines share one),
        // so it is named with the line's button, as a caption list's text is.
        botao->setProperty(kPropriedadeLegenda, i.legenda);
        auto* dica = new QLabel(i.dica, pagina);
        dica->setStyleSheet(QStringLiteral("color: gray"));
        dica->setBuddy(botao);
        grade->addWidget(numero, linha, 0);
        grade->addWidget(botao, linha, 1);
        grade->addWidget(dica, linha, 2);
        ++linha;
    }
    grade->setRowStretch(linha, 1);
    grade->setColumnStretch(2, 1); // numbers beside their lines, the spare width after the hints
    return pagina;
}

QWidget* TFrmRelatorios::montarImpressao()
{
    auto* caixa = new QGroupBox(QStringLiteral(" Impressão "), this);
    auto* l = new QVBoxLayout(caixa);
    auto* grupoComp = new QGroupBox(QStringLiteral(" Competência "), caixa);
    auto* lc = new QVBoxLayout(grupoComp);
    competencia_ = new QLabel(lancador_.rotuloCompetencia(), grupoComp);
    competencia_->setObjectName(QStringLiteral("Label1"));
    competencia_->setStyleSheet(QStringLiteral("color: red; font-size: 20pt; font-weight: bold"));
    lc->addWidget(competencia_);
    l->addWidget(grupoComp);

    escopo_ = new GrupoRadio(QStringLiteral(" Tipo de Impressão dos Relatórios "), kItensEscopo, caixa);
    escopo_->setObjectName(QStringLiteral("RadioGroup1"));
    escopo_->definirIndice(int(EscopoImpressao::GrupoTrabalho));
    // An operator limited to a list of work groups prints only the current one.
    escopo_->setEnabled(!LancadorRelatorios::escopoFixo());
    l->addWidget(escopo_);

    auto* grupoImp = new QGroupBox(QStringLiteral("Competência para Impressão"), caixa);
    auto* li = new QVBoxLayout(grupoImp);
    competencias_ = new QComboBox(grupoImp);
    competencias_->setObjectName(QStringLiteral("ComboBox2"));
    competencias_->addItems(lancador_.competencias());
    competencias_->setCurrentIndex(lancador_.indiceCompetenciaAtual());
    connect(competencias_, &QComboBox::currentTextChanged, this, &TFrmRelatorios::competenciaEscolhida);
    li->addWidget(competencias_);
    l->addWidget(grupoImp);

    dataHora_ = new QCheckBox(QStringLiteral("Imprimir relatórios com data e hora"), caixa);
    dataHora_->setObjectName(QStringLiteral("CheckBox20"));
    l->addWidget(dataHora_);

    const auto botao = [&](const QString& texto, const char* nome) {
        auto* b = new QPushButton(texto, caixa);
        b->setObjectName(QString::fromLatin1(nome));
        b->setAutoDefault(false);
        l->addWidget(b);
        return b;
    };
    connect(botao(QStringLiteral("&Visualizar"), "BitBtn7"), &QPushButton::clicked, this,
            [this] { emitir(Destino::Previa); });
    connect(botao(QStringLiteral("&Imprimir"), "BitBtn5"), &QPushButton::clicked, this,
            [this] { emitir(Destino::Impressora); });
    connect(botao(QStringLiteral("&PDF"), "BitBtn1"), &QPushButton::clicked, this, [this] { emitir(Destino::Pdf); });
    connect(botao(QStringLiteral("E&xcel"), "BitBtnExcel"), &QPushButton::clicked, this,
            [this] { emitir(Destino::Excel); });
    connect(botao(QStringLiteral("&RTF"), "BitBtnRtf"), &QPushButton::clicked, this, [this] { emitir(Destino::Rtf); });
    connect(botao(QStringLiteral("&Fechar"), "BitBtn4"), &QPushButton::clicked, this, &QDialog::reject);
    l->addStretch(1);
    return caixa;
}

QWidget* TFrmRelatorios::montarFiltros()
{
    auto* caixa = new QGroupBox(QStringLiteral(" Filtros "), this);
    auto* g = new QGridLayout(caixa);
    const auto rotulo = [&](const QString& t, int linha, int coluna) {
        g->addWidget(new QLabel(t, caixa), linha, coluna);
    };

    rotulo(QStringLiteral("01 - Conta Reduzida"), 0, 0);
    auto* lc = new QHBoxLayout;
    conta_ = new EditCodigo(5, caixa);
    conta_->setObjectName(QStringLiteral("MaskEdit1"));
    auto* pesquisa = new QToolButton(caixa);
    pesquisa->setObjectName(QStringLiteral("SpeedButton1"));
    pesquisa->setText(QStringLiteral("..."));
    connect(pesquisa, &QToolButton::clicked, this, &TFrmRelatorios::pesquisarConta);
    lc->addWidget(conta_);
    lc->addWidget(pesquisa);
    g->addLayout(lc, 0, 1);

    rotulo(QStringLiteral("02 - "), 1, 0);
    detalhar_ = new QCheckBox(QStringLiteral("Detalhar (Histórico)"), caixa);
    detalhar_->setObjectName(QStringLiteral("CheckBox1"));
    g->addWidget(detalhar_, 1, 1);

    rotulo(QStringLiteral("03 - Intervalo de Data"), 2, 0);
    auto* ld = new QHBoxLayout;
    inicio_ = new QDateEdit(caixa);
    inicio_->setObjectName(QStringLiteral("DateTimePicker1"));
    fim_ = new QDateEdit(caixa);
    fim_->setObjectName(QStringLiteral("DateTimePicker2"));
    for (QDateEdit* d : {inicio_, fim_}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    }
    ld->addWidget(inicio_);
    ld->addWidget(new QLabel(QStringLiteral("até"), caixa));
    ld->addWidget(fim_);
    g->addLayout(ld, 2, 1);

    rotulo(QStringLiteral("04 - Código da Receita"), 3, 0);
    receita_ = new EditMascara(QStringLiteral("9.9.9.9.99.9.9.99"), caixa);
    receita_->setObjectName(QStringLiteral("MaskEdit2"));
    g->addWidget(receita_, 3, 1);

    rotulo(QStringLiteral("05 - Número da Licitação (NNNNNAAAA)"), 0, 2);
    licitacao_ = new EditCodigo(9, caixa);
    licitacao_->setObjectName(QStringLiteral("MaskEdit3"));
    g->addWidget(licitacao_, 0, 3);

    rotulo(QStringLiteral("06 - Modalidade da Licitação"), 1, 2);
    modalidade_ = new QComboBox(caixa);
    modalidade_->setObjectName(QStringLiteral("ComboBox1"));
    modalidade_->setEditable(true);
    modalidade_->addItems(kItensModalidade);
    modalidade_->setCurrentIndex(9);
    g->addWidget(modalidade_, 1, 3);

    rotulo(QStringLiteral("07 - Ano"), 2, 2);
    ano_ = new EditCodigo(4, caixa);
    ano_->setObjectName(QStringLiteral("Edit1"));
    connect(ano_, &QLineEdit::editingFinished, this, &TFrmRelatorios::verificarAno);
    g->addWidget(ano_, 2, 3);

    rotulo(QStringLiteral("08 - Nº da Obra"), 3, 2);
    obra_ = new EditCodigo(8, caixa);
    obra_->setObjectName(QStringLiteral("MaskEdit5"));
    g->addWidget(obra_, 3, 3);

    rotulo(QStringLiteral("09 - "), 4, 2);
    soEstorno_ = new QCheckBox(QStringLiteral("Só Estorno"), caixa);
    soEstorno_->setObjectName(QStringLiteral("CheckBox2"));
    g->addWidget(soEstorno_, 4, 3);
    return caixa;
}

void TFrmRelatorios::competenciaEscolhida(const QString& mmaaaa)
{
    const auto c = Competencia::deMMAAAA(mmaaaa);
    if (!c)
        return;
    lancador_.escolherCompetencia(mmaaaa);
    const auto [primeiro, ultimo] = LancadorRelatorios::periodoDaCompetencia(*c);
    inicio_->setDate(primeiro);
    fim_->setDate(ultimo);
}

void TFrmRelatorios::verificarAno()
{
    if (anoFiltroValido(ano_->text()))
        return;
    ano_->setFocus();
    ui().message(kCaptionAtencao, kMsgAnoInvalido, MsgIcon::Error);
    ano_->clear();
}

void TFrmRelatorios::pesquisarConta()
{
    QStringList marcados;
    for (QButtonGroup* g : grupos_)
        if (g->checkedButton())
            marcados << g->checkedButton()->objectName();
    ctx().CodigosSelecionados = LancadorRelatorios::modoPesquisaConta(marcados);
    {
        TFrmPesquisaGeral janela(BancoAno(), this);
        janela.exibir();
    }
    const QStringList codigos = CodigosDaLista(ctx().CodigosSelecionados);
    conta_->setText(codigos.isEmpty() ? QString() : codigos.first());
}

FiltroExecucao TFrmRelatorios::filtro() const
{
    FiltroExecucao f;
    f.inicio = inicio_->date();
    f.fim = fim_->date();
    if (const auto c = Competencia::deMMAAAA(ctx().CompetenciaAtual))
        f.competencia = *c;
    f.escopo = EscopoImpressao(std::max(0, escopo_->indice()));
    f.grupoTrabalho = ctx().GrupoTrabalho;
    f.conta = conta_->text().trimmed();
    f.detalhar = detalhar_->isChecked();
    f.codigoReceita = receita_->valor();
    f.numeroLicitacao = licitacao_->text().trimmed();
    f.modalidadeLicitacao = modalidade_->currentText().left(2);
    f.ano = ano_->text().trimmed();
    f.obra = obra_->text().trimmed();
    f.soEstorno = soEstorno_->isChecked();
    f.imprimirDataHora = dataHora_->isChecked();
    return f;
}

QString TFrmRelatorios::relatorioMarcado() const
{
    const AbaRelatorios aba = kAbas[std::max(0, paginas_->currentIndex())];
    QAbstractButton* b = grupos_.value(aba)->checkedButton();
    return b ? b->objectName() : QString();
}

std::optional<QString> TFrmRelatorios::pastaArquivos()
{
    // Each press starts again from CaminhoGeracao: a folder chosen here serves this press only.
    if (!ctx().CaminhoGeracao.isEmpty())
        return ctx().CaminhoGeracao;
    const QString raiz = ctx().TerminalService ? QStringLiteral("//TSCLIENT/") : QString();
    for (;;) {
        const auto pasta = ui().chooseFolder(QStringLiteral("Local de geração do arquivo"), raiz);
        if (!pasta)
            return std::nullopt;
        if (!pasta->isEmpty())
            return pasta;
    }
}

void TFrmRelatorios::HabilitarControles(bool habilitar)
{
    for (QWidget* w : findChildren<QWidget*>()) {
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QCheckBox*>(w) ||
            qobject_cast<QAbstractButton*>(w) || qobject_cast<QDateEdit*>(w))
            w->setEnabled(habilitar);
    }
    escopo_->setEnabled(habilitar && !LancadorRelatorios::escopoFixo());
}

void TFrmRelatorios::emitir(Destino destino)
{
    const QString botao = relatorioMarcado();
    const bool arquivo = destino == Destino::Pdf || destino == Destino::Excel || destino == Destino::Rtf;
    QString pasta;
    if (arquivo) {
        const auto escolhida = pastaArquivos();
        if (!escolhida)
            return;
        pasta = *escolhida;
    }
    if (botao.isEmpty())
        return;
    const FiltroExecucao f = filtro();
    SaidaRelatorio saida(destino, pasta, ctx().CompetenciaAtual);
    saida.enviar = enviar;
    ExecucaoRelatorio execucao{BancoAno(), f, saida, dialogos};
    const bool previa = destino == Destino::Previa;
    // The launcher steps aside for the preview; hiding a modal dialog would end it, so it is minimized.
    if (previa) {
        HabilitarControles(false);
        showMinimized();
    }
    try {
        lancador_.executar(botao, execucao);
    } catch (const std::exception& e) {
        ui().error(QString::fromUtf8(e.what()));
    }
    arquivos_ << saida.arquivos();
    if (previa) {
        HabilitarControles(true);
        showNormal();
        activateWindow();
    }
}

void registrarJanelasRelatorios(TFrmPrincipal& principal)
{
    registrarRelatoriosExecucao();
    registrarRelatoriosTesouraria();
    registrarEmissaoGuias();
    // "Extrato Bancário" of the treasury forms: the net ledger of the month, previewed.
    extratoCaixa() = [](const PedidoExtrato& pedido) {
        SaidaRelatorio saida(Destino::Previa, {}, ctx().CompetenciaAtual);
        saida.enviar = [](report::Report& r, Destino, const QString&) {
            report::emitir(r, codigoDestino(Destino::Previa), {}, 1, QApplication::activeWindow());
        };
        emitirExtratoCaixa(BancoAno(), pedido, saida);
    };
    principal.registrarJanela(QStringLiteral("TFrmRelatorios"), [](QWidget* dono, const ComandoFaixa&) {
        TFrmRelatorios janela(dono);
        janela.exibir();
    });
    janelasExecucao().insert(QStringLiteral("TFrmRelatorios"), [](QWidget* dono) {
        TFrmRelatorios janela(dono);
        janela.exibir();
    });
}

} // namespace tavrin
