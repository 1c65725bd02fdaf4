#include "planning/forms/TTelaLOA.h"

#include "core/Contexto.h"
#include "core/Interaction.h"
#include "kit/forms/CorpoRolavel.h"
#include "kit/forms/ListaLegendas.h"
#include "planning/TdmCadastroPPA_LOA.h"
#include "planning/TrabalhoLOA.h"
#include "planning/forms/TGraficoPrimeiro.h"
#include "report/forms/ReportOutput.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <exception>
#include <stdexcept>

namespace tavrin {

// The PDF folder chosen once is kept for the later runs of the same program run.
static QString caminhoPDFLOA;

TTelaLOA::TTelaLOA(QWidget* parent) : JanelaModal(parent), dm_(TdmCadastroPPA_LOA::criar())
{
    setObjectName(QStringLiteral("TTelaLOA"));
    setWindowTitle(QStringLiteral("Planejamento Orçamentário"));
    // The budget of 2022 is read with the revenue and source tables of that year's coding.
    versaoReceitaAnterior_ = ctx().VersaoReceita;
    versaoFonteAnterior_ = ctx().VersaoFonte;
    if (ctx().AnoLOA == QLatin1String("2022")) {
        ctx().VersaoReceita = QStringLiteral("3");
        ctx().VersaoFonte = QStringLiteral("3");
    }

    auto* raiz = new QVBoxLayout(this);
    auto* abas = new QTabWidget(this);
    raiz->addWidget(abas);
    auto* emissao = new QWidget(abas);
    emissao->setObjectName(QStringLiteral("TabSheetEmissaoLOA"));
    abas->addTab(emissao, QStringLiteral("Emissão da L.O.A."));
    auto* layout = new QVBoxLayout(emissao);
    // The reports and options scroll; the buttons stay in view.
    auto* corpo = new QWidget;
    auto* lc = new QVBoxLayout(corpo);
    lc->setContentsMargins(0, 0, 0, 0);

    auto* ano = new QGroupBox(QStringLiteral("Ano da LOA"), corpo);
    auto* la = new QHBoxLayout(ano);
    auto* rotuloAno = new QLabel(ctx().AnoLOA, ano);
    rotuloAno->setObjectName(QStringLiteral("Label11"));
    la->addWidget(rotuloAno);
    lc->addWidget(ano);

    auto* lista = new QGridLayout;
    for (const RelatorioLOA& r : relatoriosLOA()) {
        auto* caixa = new QCheckBox(corpo);
        caixa->setObjectName(QString::fromLatin1(r.caixa));
        caixas_[r.numero] = caixa;
        // 01-15 on the left, 16-29 on the right: number, code, caption.
        const int coluna = r.numero <= 15 ? 0 : 4;
        const int linha = r.numero <= 15 ? r.numero - 1 : r.numero - 16;
        adicionarLegenda(lista, linha, coluna, caixa, QString::fromUtf8(r.legenda),
                         QStringLiteral("%1").arg(r.numero, 2, 10, QLatin1Char('0')));
    }
    lista->setColumnMinimumWidth(3, 16);
    lc->addLayout(lista);

    auto* graficos = new QGroupBox(QStringLiteral("Gráficos "), corpo);
    auto* lg = new QHBoxLayout(graficos);
    for (const GraficoLOA& g : graficosLOA()) {
        auto* caixa = new QCheckBox(QString::fromUtf8(g.legenda), graficos);
        caixa->setObjectName(QString::fromLatin1(g.caixa));
        graficos_[QString::fromLatin1(g.rel)] = caixa;
        lg->addWidget(caixa);
    }
    lc->addWidget(graficos);

    auto* opcoes = new QGroupBox(QStringLiteral("Opções dos Relatórios"), corpo);
    auto* lo = new QVBoxLayout(opcoes);
    modalidade_ = new QCheckBox(QStringLiteral("Despesa Orçamentária até  \"MODALIDADE DE APLICAÇÃO\""), opcoes);
    modalidade_->setObjectName(QStringLiteral("CheckBox19"));
    dataHora_ = new QCheckBox(QStringLiteral("Imprimir relatórios com data e hora"), opcoes);
    dataHora_->setObjectName(QStringLiteral("CheckBox20"));
    manutencao_ = new QCheckBox(QStringLiteral("Manutenção das Tabelas"), opcoes);
    manutencao_->setObjectName(QStringLiteral("CheckBox13"));
    lo->addWidget(modalidade_);
    lo->addWidget(dataHora_);
    lo->addWidget(manutencao_);
    lc->addWidget(opcoes);

    auto* escopo = new QGroupBox(QStringLiteral(" Tipo de Impressão "), corpo);
    escopo->setObjectName(QStringLiteral("RadioGroup1"));
    auto* le = new QHBoxLayout(escopo);
    consolidado_ = new QRadioButton(QStringLiteral("Consolidado"), escopo);
    unidade_ = new QRadioButton(QStringLiteral("UG - Selecionada"), escopo);
    consolidado_->setChecked(true);
    le->addWidget(consolidado_);
    le->addWidget(unidade_);
    lc->addWidget(escopo);
    if (EscopoLOA::escopoFixado(ctx().GruposTrabalhoOperador)) {
        unidade_->setChecked(true);
        escopo->setEnabled(false);
    }

    layout->addWidget(new CorpoRolavel(corpo, emissao), 1);

    auto* botoes = new QHBoxLayout;
    const auto botao = [&](const QString& texto, const char* nome) {
        auto* b = new QPushButton(texto, emissao);
        b->setObjectName(QString::fromLatin1(nome));
        botoes->addWidget(b);
        return b;
    };
    connect(botao(QStringLiteral("&Marcar"), "BitBtn12"), &QPushButton::clicked, this, [this] { marcar(true); });
    connect(botao(QStringLiteral("&Desmarcar"), "BitBtn11"), &QPushButton::clicked, this, [this] { marcar(false); });
    connect(botao(QStringLiteral("&Imprimir"), "BitBtn2"), &QPushButton::clicked, this,
            [this] { emitir(QStringLiteral("0")); });
    connect(botao(QStringLiteral("&Visualizar"), "BitBtn3"), &QPushButton::clicked, this,
            [this] { emitir(QStringLiteral("1")); });
    connect(botao(QStringLiteral("&PDF"), "BitBtn1"), &QPushButton::clicked, this, [this] { emitirPDF(); });
    connect(botao(QStringLiteral("&Sair"), "BitBtn9"), &QPushButton::clicked, this, &QDialog::reject);
    layout->addLayout(botoes);

    mostrarGrafico = [this](const report::ChartSpec& g) {
        TGraficoPrimeiro janela(g, this);
        janela.exibir();
    };
    saida = [this](report::Report& r, const QString& destino, const QString& arquivo) {
        if (destino == QLatin1String("2"))
            return gravarPDFLOA(r, arquivo);
        QString erro;
        if (!report::emitir(r, destino, arquivo, 1, this, &erro) && !erro.isEmpty())
            throw std::runtime_error(erro.toStdString());
    };
}

TTelaLOA::~TTelaLOA()
{
    ctx().VersaoReceita = versaoReceitaAnterior_;
    ctx().VersaoFonte = versaoFonteAnterior_;
    ctx().ImprimirDataHora = false;
}

void TTelaLOA::marcar(bool marcado)
{
    for (int n : relatoriosMarcarLOA())
        caixas_[n]->setChecked(marcado);
}

QSet<int> TTelaLOA::marcados() const
{
    QSet<int> s;
    for (auto it = caixas_.begin(); it != caixas_.end(); ++it)
        if (it.value()->isChecked())
            s.insert(it.key());
    return s;
}

void TTelaLOA::emitirPDF()
{
    if (!ctx().CaminhoGeracao.isEmpty())
        caminhoPDFLOA = ctx().CaminhoGeracao;
    while (caminhoPDFLOA.isEmpty()) {
        const QString raiz = ctx().TerminalService ? QStringLiteral("//TSCLIENT/") : QString();
        caminhoPDFLOA = ui().chooseFolder(QStringLiteral("Local de geração do arquivo"), raiz).value_or(QString());
    }
    emitir(QStringLiteral("2"));
}

void TTelaLOA::habilitarControles(bool habilitar)
{
    for (QWidget* w : findChildren<QWidget*>())
        if (qobject_cast<QCheckBox*>(w) || qobject_cast<QPushButton*>(w) || qobject_cast<QRadioButton*>(w))
            w->setEnabled(habilitar);
    // The scope of an operator with a work-group list stays fixed.
    findChild<QGroupBox*>(QStringLiteral("RadioGroup1"))
        ->setEnabled(habilitar && !EscopoLOA::escopoFixado(ctx().GruposTrabalhoOperador));
}

void TTelaLOA::emitir(const QString& destino)
{
    PedidoEmissaoLOA pedido;
    pedido.marcados = marcados();
    for (auto it = graficos_.begin(); it != graficos_.end(); ++it)
        if (it.value()->isChecked())
            pedido.graficos.insert(it.key());
    pedido.manutencao = manutencao_->isChecked();
    pedido.escopo = EscopoLOA::paraOperador(ctx().GruposTrabalhoOperador, unidade_->isChecked(), ctx().UnidadeGestora);
    pedido.anoLOA = ctx().AnoLOA;
    pedido.competencia = ctx().CompetenciaAtual;
    pedido.operador = ctx().CpfOperador;
    pedido.pasta = caminhoPDFLOA;
    pedido.despesaAteModalidade = modalidade_->isChecked();
    pedido.versaoReceita = ctx().VersaoReceita;
    pedido.versaoFonte = ctx().VersaoFonte;
    ctx().ImprimirDataHora = dataHora_->isChecked();

    const bool previa = destino == QLatin1String("1");
    // The screen steps aside for the preview; hiding a modal dialog would end it, so it is minimized instead.
    if (previa) {
        habilitarControles(false);
        showMinimized();
    }
    try {
        if (pedido.manutencao) {
            manutencaoTabelasLOA(dm_->database(), pedido.operador);
            pedido.manutencao = false;
            manutencao_->setChecked(false);
            ui().info(kMsgManutencaoTabelas, kCaptionAtencao);
        }
        emitirRelatoriosLOA(dm_->database(), pedido,
                            [this, destino](report::Report& r, const QString& arquivo) { saida(r, destino, arquivo); });
        for (const GraficoLOA& g : graficosLOA()) {
            const QString rel = QString::fromLatin1(g.rel);
            if (!pedido.graficos.contains(rel))
                continue;
            mostrarGrafico(graficoLOA(dm_->database(), QString::fromLatin1(g.modoReceitaDespesa), pedido.operador));
            graficos_[rel]->setChecked(false);
        }
    } catch (const std::exception& e) {
        ui().error(QString::fromUtf8(e.what()));
    }
    // The reports sent are unticked; the one that failed and those after it stay ticked.
    for (auto it = caixas_.begin(); it != caixas_.end(); ++it)
        it.value()->setChecked(pedido.marcados.contains(it.key()));
    if (previa) {
        habilitarControles(true);
        showNormal();
        activateWindow();
    }
}

} // namespace tavrin
