#include "fiscal/limites/forms/TFrmRelatoriosConferencia.h"

#include "core/Contexto.h"
#include "core/Interaction.h"
#include "fiscal/emissao/forms/TFrmRelatoriosReoRgf.h"
#include "report/forms/ChartView.h"
#include "report/forms/ReportOutput.h"
#include "shell/Bancos.h"
#include "shell/forms/TFrmPrincipal.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <stdexcept>

namespace tavrin {

TFrmRelatoriosConferencia::TFrmRelatoriosConferencia(QWidget* parent)
    : JanelaModal(parent), emissao_(std::make_unique<EmissaoLimites>(BancoAno(), tabelasEmissaoReoRgf()))
{
    setObjectName(QStringLiteral("TFrmRelatoriosConferencia"));
    setWindowTitle(kCaptionLimitesLegais);
    auto* grupo = new QGroupBox(QStringLiteral(" Relatórios  "), this);
    grupo->setObjectName(QStringLiteral("GroupBox1"));
    auto* lista = new QVBoxLayout(grupo);
    radios_ = new QButtonGroup(this);
    for (const DemonstrativoLimite& d : demonstrativosLimites()) {
        auto* r = new QRadioButton(d.legenda, grupo);
        r->setObjectName(QStringLiteral("RadioButton%1").arg(d.numero));
        radios_->addButton(r, d.numero);
        lista->addWidget(r);
    }
    lista->addStretch();
    // The list is as wide as its longest caption needs in the font of the
    // machine, never narrower than the usual 400 points.
    const int largura = std::max(400, grupo->sizeHint().width());
    grupo->setGeometry(8, 8, largura, 395);
    setFixedSize(largura + 209, 411);

    auto* impressao = new QGroupBox(QStringLiteral(" Impressão "), this);
    impressao->setObjectName(QStringLiteral("GroupBox2"));
    impressao->setGeometry(largura + 16, 8, 185, 395);
    auto* col = new QVBoxLayout(impressao);
    auto* grupoComp = new QGroupBox(QStringLiteral(" Competência  "), impressao);
    auto* layComp = new QVBoxLayout(grupoComp);
    competencia_ = new QLabel(grupoComp);
    competencia_->setObjectName(QStringLiteral("Label2"));
    competencia_->setAlignment(Qt::AlignCenter);
    competencia_->setStyleSheet(QStringLiteral("color: red; font-weight: bold; font-size: 24px;"));
    competencia_->setText(ctx().CompetenciaAtual.left(2) + u'/' + ctx().CompetenciaAtual.mid(2, 4));
    layComp->addWidget(competencia_);
    col->addWidget(grupoComp);
    auto* opcoes = new QGroupBox(QStringLiteral("Opções de Impressão"), impressao);
    auto* layOpc = new QVBoxLayout(opcoes);
    dataHora_ = new QCheckBox(QStringLiteral("Exibir Data e Hora"), opcoes);
    dataHora_->setObjectName(QStringLiteral("CheckBox1"));
    layOpc->addWidget(dataHora_);
    col->addWidget(opcoes);
    const auto botao = [&](const QString& texto, const char* nome) {
        auto* b = new QPushButton(texto, impressao);
        b->setObjectName(QString::fromLatin1(nome));
        b->setAutoDefault(false);
        col->addWidget(b);
        return b;
    };
    connect(botao(QStringLiteral("&Visualizar"), "BitBtn7"), &QPushButton::clicked, this,
            [this] { EmitirRelatorios(1); });
    connect(botao(QStringLiteral("&Imprimir"), "BitBtn5"), &QPushButton::clicked, this,
            [this] { EmitirRelatorios(2); });
    connect(botao(QStringLiteral("&PDF"), "BitBtn1"), &QPushButton::clicked, this, [this] { emitirPDF(); });
    connect(botao(QStringLiteral("&Fechar"), "BitBtn4"), &QPushButton::clicked, this, [this] { reject(); });
    col->addStretch();

    emissao_->desenharGrafico = [](const report::ChartSpec& g, QSize pixels) { return report::renderChart(g, pixels); };
    emissao_->trajetoria = [this] {
        if (janelaTrajetoriaRGF())
            janelaTrajetoriaRGF()(this);
    };
}

TFrmRelatoriosConferencia::~TFrmRelatoriosConferencia() = default;

QRadioButton* TFrmRelatoriosConferencia::radio(int numero) const
{
    return qobject_cast<QRadioButton*>(radios_->button(numero));
}

void TFrmRelatoriosConferencia::emitirPDF()
{
    pastaPDF_ = ctx().CaminhoGeracao;
    while (pastaPDF_.isEmpty()) {
        const auto escolhida = ui().chooseFolder(QStringLiteral("Local de geração do arquivo"),
                                                 ctx().TerminalService ? QStringLiteral("\\\\TSCLIENT\\") : QString());
        if (!escolhida)
            return;
        pastaPDF_ = *escolhida;
    }
    EmitirRelatorios(3);
}

void TFrmRelatoriosConferencia::EmitirRelatorios(int modo)
{
    EmissaoLimites& e = *emissao_;
    e.modo = modo;
    e.pasta = pastaPDF_;
    e.imprimirDataHora = dataHora_->isChecked();
    const QString destino = modo == 3 ? QStringLiteral("2") : modo == 2 ? QStringLiteral("0") : QStringLiteral("1");
    e.saida = [this, destino](report::Report& r, const QString& arquivo) {
        QString erro;
        if (!report::emitir(r, destino, arquivo, 1, this, &erro) && !erro.isEmpty())
            throw std::runtime_error(erro.toStdString());
    };
    const int numero = radios_->checkedId();
    e.valoresGrafico.ValorGrafico1 = e.valoresGrafico.ValorGrafico2 = e.valoresGrafico.ValorGrafico3 =
        e.valoresGrafico.ValorGrafico4 = e.valoresGrafico.ValorGrafico5 = {};
    ctx().ImprimirDataHora = e.imprimirDataHora;
    if (numero < 1)
        return;
    try {
        e.emitir(numero);
    } catch (const std::exception& ex) {
        // The statement that failed stays selected.
        ui().error(QString::fromUtf8(ex.what()));
        return;
    }
    // A run clears the selection.
    radios_->setExclusive(false);
    radio(numero)->setChecked(false);
    radios_->setExclusive(true);
    activateWindow();
}

void registrarJanelaRelatoriosConferencia(TFrmPrincipal& principal)
{
    principal.registrarJanela(QStringLiteral("TFrmRelatoriosConferencia"), [](QWidget* dono, const ComandoFaixa&) {
        if (!nivelLimitesLegais(ctx().NivelAcesso))
            return;
        TFrmRelatoriosConferencia janela(dono);
        janela.exibir();
    });
}

} // namespace tavrin
