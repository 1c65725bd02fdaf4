#include "statements/balanco/forms/TFrmBalancoAnual.h"

#include "core/Contexto.h"
#include "core/Interaction.h"
#include "kit/forms/CorpoRolavel.h"
#include "planning/EmissaoLOA.h"
#include "report/forms/ReportOutput.h"
#include "shell/Bancos.h"
#include "shell/TdmAnoAnterior.h"
#include "shell/forms/TFrmEspera.h"
#include "shell/forms/TFrmSelecaoGenerica.h"
#include "statements/balanco/TdmSiai.h"
#include "statements/balanco/forms/TFrmSIAI_RGPS.h"
#include "statements/divida/forms/TFrmDividaRP.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <stdexcept>

namespace tavrin {

QString& PastaSaidaBalanco()
{
    static QString pasta;
    return pasta;
}

TFrmBalancoAnual::TFrmBalancoAnual(QWidget* parent)
    : JanelaModal(parent), dmAnoAnterior_(TdmAnoAnterior::criar()), dmSiai_(TdmSiai::criar(BancoAno()))
{
    setObjectName(QStringLiteral("TFrmBalancoAnual"));
    setWindowTitle(QStringLiteral("Emissão do Balanço Anual"));
    auto* raiz = new QVBoxLayout(this);

    abas_ = new QTabWidget(this);
    abas_->setObjectName(QStringLiteral("PageControl1"));
    raiz->addWidget(abas_, 1);
    const std::pair<AbaBalanco, const char*> nomesAbas[] = {
        {AbaBalanco::Geral, "Balanço Geral"}, {AbaBalanco::Rpps, "Balanço RPPS"}, {AbaBalanco::Mcasp, "Balanço MCASP"}};
    // The lists of annexes scroll; the competência and the buttons stay in view.
    for (const auto& [aba, nome] : nomesAbas) {
        auto* pagina = new QWidget;
        auto* lista = new QVBoxLayout(pagina);
        for (const CaixaBalanco& c : caixasBalancoAnual()) {
            if (c.aba != aba)
                continue;
            auto* caixa = new QCheckBox(QString::fromUtf8(c.legenda), pagina);
            caixa->setObjectName(QString::fromLatin1(c.caixa));
            caixa->setEnabled(c.habilitada);
            caixas_.insert(caixa->objectName(), caixa);
            lista->addWidget(caixa);
            // A line parts the two options of the MCASP tab from its reports.
            if (caixa->objectName() == kCaixaZerar) {
                auto* linha = new QFrame(pagina);
                linha->setFrameShape(QFrame::HLine);
                lista->addWidget(linha);
            }
        }
        lista->addStretch();
        abas_->addTab(new CorpoRolavel(pagina, abas_), QString::fromUtf8(nome));
    }
    abas_->setCurrentIndex(0);

    auto* grupo = new QGroupBox(QStringLiteral(" Competência "), this);
    auto* lg = new QHBoxLayout(grupo);
    const QString c = ctx().CompetenciaAtual;
    competencia_ = new QLabel(c.left(2) + QLatin1Char('/') + c.mid(2, 4), grupo);
    competencia_->setObjectName(QStringLiteral("Label1"));
    lg->addWidget(competencia_);
    raiz->addWidget(grupo);
    dataHora_ = new QCheckBox(QStringLiteral("Imprimir relatórios com data e hora"), this);
    dataHora_->setObjectName(kCaixaDataHora);
    raiz->addWidget(dataHora_);

    auto* botoes = new QHBoxLayout;
    const auto botao = [&](const QString& texto, const char* nome) {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(QString::fromLatin1(nome));
        b->setAutoDefault(false);
        botoes->addWidget(b);
        return b;
    };
    connect(botao(QStringLiteral("&Marcar Todos"), "BitBtn6"), &QPushButton::clicked, this, [this] { marcarTodos(); });
    connect(botao(QStringLiteral("&Desmarcar Todos"), "BitBtn3"), &QPushButton::clicked, this,
            [this] { desmarcarTodos(); });
    connect(botao(QStringLiteral("&Visualizar"), "BitBtn7"), &QPushButton::clicked, this,
            [this] { emitir(QStringLiteral("1")); });
    connect(botao(QStringLiteral("&Imprimir"), "BitBtn5"), &QPushButton::clicked, this,
            [this] { emitir(QStringLiteral("0")); });
    connect(botao(QStringLiteral("&PDF"), "BitBtn1"), &QPushButton::clicked, this, [this] { emitirPDF(); });
    connect(botao(QStringLiteral("&XML (TCE-RN)"), "BitBtn2"), &QPushButton::clicked, this, [this] { gerarXML(); });
    connect(botao(QStringLiteral("&Fechar"), "BitBtn4"), &QPushButton::clicked, this, &QDialog::reject);
    raiz->addLayout(botoes);

    saida = [this](report::Report& r, const QString& destino, const QString& arquivo) {
        if (destino == QLatin1String("2"))
            return gravarPDFLOA(r, arquivo);
        QString erro;
        if (!report::emitir(r, destino, arquivo, 1, this, &erro) && !erro.isEmpty())
            throw std::runtime_error(erro.toStdString());
    };
    escolherUnidades = [this] { return escolherUnidadesGestoras(this); };
    registroDividaRP = [this] { exibirDividaRP(this); };
}

TFrmBalancoAnual::~TFrmBalancoAnual()
{
    ctx().ImprimirDataHora = false;
}

void TFrmBalancoAnual::closeEvent(QCloseEvent* e)
{
    ctx().ImprimirDataHora = false;
    JanelaModal::closeEvent(e);
}

void TFrmBalancoAnual::marcarTodos()
{
    if (abas_->currentIndex() != 0)
        return;
    for (const QString& c : caixasMarcarTodos())
        caixas_[c]->setChecked(true);
}

void TFrmBalancoAnual::desmarcarTodos()
{
    if (abas_->currentIndex() != 0)
        return;
    for (const QString& c : caixasDesmarcarTodos())
        caixas_[c]->setChecked(false);
}

QSet<QString> TFrmBalancoAnual::marcados() const
{
    QSet<QString> s;
    for (auto it = caixas_.begin(); it != caixas_.end(); ++it)
        if (it.value()->isChecked())
            s.insert(it.key());
    return s;
}

QString TFrmBalancoAnual::pastaSaida()
{
    QString& pasta = PastaSaidaBalanco();
    pasta = ctx().CaminhoGeracao;
    while (pasta.isEmpty()) {
        const QString raiz = ctx().TerminalService ? QStringLiteral("//TSCLIENT/") : QString();
        pasta = ui().chooseFolder(QStringLiteral("Local de geração do arquivo"), raiz).value_or(QString());
    }
    return pasta;
}

void TFrmBalancoAnual::emitirPDF()
{
    pastaSaida();
    emitir(QStringLiteral("2"));
}

void TFrmBalancoAnual::habilitarControles(bool habilitar)
{
    for (QWidget* w : findChildren<QWidget*>())
        if (qobject_cast<QCheckBox*>(w) || qobject_cast<QPushButton*>(w))
            w->setEnabled(habilitar);
    // The general balance's own Anexos XII to XV stay disabled.
    for (const CaixaBalanco& c : caixasBalancoAnual())
        if (!c.habilitada)
            caixas_[QString::fromLatin1(c.caixa)]->setEnabled(false);
}

void TFrmBalancoAnual::emitir(const QString& destino)
{
    PedidoBalancoAnual pedido = pedidoBalancoAnual(marcados(), ctx());
    pedido.pasta = PastaSaidaBalanco();
    pedido.imprimirDataHora = dataHora_->isChecked();

    PassosBalancoAnual passos;
    passos.escolherUnidades = escolherUnidades;
    passos.espera = CallbackEspera(this);
    passos.registroDividaRP = registroDividaRP;
    passos.gradeRGPS = [this] {
        TFrmSIAI_RGPS grade(this);
        grade.exibir();
    };

    const bool previa = destino == QLatin1String("1");
    // The launcher steps aside for the preview; hiding a modal dialog would end it, so it is minimized instead.
    habilitarControles(false);
    if (previa)
        showMinimized();
    try {
        emitirBalancoAnual(
            BancoAno(), pedido,
            [this, destino](report::Report& r, const QString& arquivo) { saida(r, destino, arquivo); }, passos,
            fabrica);
    } catch (const std::exception& e) {
        ui().error(QString::fromUtf8(e.what()));
    }
    // The boxes processed are unticked; the one that failed and those after it stay ticked.
    for (auto it = caixas_.begin(); it != caixas_.end(); ++it)
        it.value()->setChecked(pedido.marcados.contains(it.key()));
    habilitarControles(true);
    if (previa) {
        showNormal();
        activateWindow();
    }
}

void TFrmBalancoAnual::gerarXML()
{
    const std::optional<QString> unidades = escolherUnidades ? escolherUnidades() : std::nullopt;
    gerarArquivoContasAnuais(
        unidades, [this] { return pastaSaida(); }, CallbackEspera(this));
}

} // namespace tavrin
