#include "exports/forms/TFrmGerarSEFIP.h"

#include "core/Contexto.h"
#include "core/Interaction.h"
#include "exports/forms/PastaGeracao.h"
#include "exports/governo/GeradorSefip.h"
#include "exports/governo/TQrRelResumoGeracaoSEFIP.h"
#include "kit/forms/EditMascara.h"
#include "kit/forms/GrupoRadio.h"
#include "registries/TdmEmpresa.h"
#include "report/forms/ReportOutput.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavrin {

TFrmGerarSEFIP::TFrmGerarSEFIP(QWidget* parent) : JanelaModal(parent), dm_(TdmEmpresa::criar())
{
    setObjectName(QStringLiteral("TFrmGerarSEFIP"));
    setWindowTitle(QStringLiteral("Gerar Informações para a SEFIP"));
    visualizar = [this](report::Report& r) { report::showPreview(report::preparerOf(r), windowTitle(), this); };

    auto* raiz = new QVBoxLayout(this);
    auto* topo = new QFormLayout;
    competencia_ = nomeado(new QComboBox(this), "ComboBox1");
    const auto atual = Competencia::deMMAAAA(ctx().CompetenciaAtual);
    const int ano = atual ? atual->ano() : QDate::currentDate().year();
    for (int m = 1; m <= 12; ++m)
        competencia_->addItem(Competencia(m, ano).mmaaaa());
    competencia_->setCurrentIndex(atual ? atual->mes() - 1 : 0);
    topo->addRow(nomeado(new QLabel(QStringLiteral("Competência:"), this), "Label1"), competencia_);
    auto* linhaPasta = new QHBoxLayout;
    pasta_ = nomeado(new QLineEdit(pastaGeracaoInicial(), this), "Edit1");
    pasta_->setReadOnly(true);
    pasta_->setMinimumWidth(320);
    linhaPasta->addWidget(pasta_);
    auto* botaoPasta = nomeado(new QPushButton(QStringLiteral("..."), this), "BitBtn2");
    linhaPasta->addWidget(botaoPasta);
    topo->addRow(QStringLiteral("Local para Geração: "), linhaPasta);
    raiz->addLayout(topo);

    auto* caixaCodigos = new QGroupBox(QStringLiteral("Código Recolhimento para SEFIP"), this);
    auto* lc = new QVBoxLayout(caixaCodigos);
    codigos_ = nomeado(new QListWidget(caixaCodigos), "ListBox1");
    codigos_->setFont(QFont(QStringLiteral("Courier New"), 9));
    codigos_->addItems(GeradorSefip(dm_->database()).codigosRecolhimento());
    codigos_->sortItems();
    codigos_->setCurrentRow(0);
    lc->addWidget(codigos_);
    raiz->addWidget(caixaCodigos);

    fgts_ = nomeado(new GrupoRadio(QStringLiteral("Indicador de Recolhimento FGTS "), kIndicadoresFgts, this),
                    "RadioGroup1");
    fgts_->definirIndice(0);
    raiz->addWidget(fgts_);
    inss_ =
        nomeado(new GrupoRadio(QStringLiteral("Indicardor Recolhimento INSS"), kIndicadoresInss, this), "RadioGroup2");
    inss_->definirIndice(0);
    raiz->addWidget(inss_);

    auto* datas = new QFormLayout;
    dataFgts_ = nomeado(new EditMascara(QStringLiteral("99/99/9999"), this), "MaskEdit1");
    dataInss_ = nomeado(new EditMascara(QStringLiteral("99/99/9999"), this), "MaskEdit2");
    gps_ = nomeado(new QLineEdit(QStringLiteral("2402"), this), "Edit2");
    gps_->setMaxLength(4);
    datas->addRow(QStringLiteral("Data de recolhimento FGTS (em atraso)"), dataFgts_);
    datas->addRow(QStringLiteral("Data de recolhimento INSS (em atraso)"), dataInss_);
    datas->addRow(QStringLiteral("Código de Pagamento GPS"), gps_);
    raiz->addLayout(datas);

    progresso_ = nomeado(new QProgressBar(this), "Gauge1");
    progresso_->setValue(0);
    raiz->addWidget(progresso_);
    auto* botoes = new QHBoxLayout;
    auto* todos = nomeado(new QPushButton(QStringLiteral("Prestadores sem PIS/PASEP"), this), "SpeedButton1");
    auto* gerar = nomeado(new QPushButton(QStringLiteral("&Gerar SEFIP"), this), "BitBtn3");
    auto* fechar = nomeado(new QPushButton(QStringLiteral("&Fechar"), this), "BitBtn12");
    botoes->addWidget(todos);
    botoes->addStretch();
    botoes->addWidget(gerar);
    botoes->addWidget(fechar);
    raiz->addLayout(botoes);

    connect(botaoPasta, &QPushButton::clicked, this, &TFrmGerarSEFIP::escolherPasta);
    connect(gerar, &QPushButton::clicked, this, &TFrmGerarSEFIP::gerar);
    connect(todos, &QPushButton::clicked, this, &TFrmGerarSEFIP::conferirTodos);
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
}

TFrmGerarSEFIP::~TFrmGerarSEFIP() = default;

OpcoesSefip TFrmGerarSEFIP::opcoes() const
{
    OpcoesSefip o;
    o.competencia = *Competencia::deMMAAAA(competencia_->currentText());
    o.undGestora = ctx().UnidadeGestora;
    o.unidade = ctx().NomeEntidade;
    o.pasta = pasta_->text();
    o.codigoRecolhimento = codigos_->currentItem() ? codigos_->currentItem()->text().left(3) : QString();
    o.indicadorFgts = kIndicadoresFgts.value(fgts_->indice()).at(0);
    o.dataFgts = QDate::fromString(dataFgts_->valor(), QStringLiteral("ddMMyyyy"));
    o.indicadorInss = kIndicadoresInss.value(inss_->indice()).at(0);
    o.dataInss = QDate::fromString(dataInss_->valor(), QStringLiteral("ddMMyyyy"));
    o.codigoGps = gps_->text().trimmed();
    return o;
}

void TFrmGerarSEFIP::escolherPasta()
{
    if (const auto p = escolherPastaGeracao(pasta_->text()))
        pasta_->setText(*p);
}

void TFrmGerarSEFIP::gerar()
{
    const OpcoesSefip o = opcoes();
    GeradorSefip g(dm_->database());
    progresso_->setValue(0);
    ResultadoSefip r;
    try {
        r = g.gerar(o);
    } catch (const std::exception& e) {
        ui().error(QString::fromStdString(e.what()));
        return;
    }
    if (!r.gerado()) {
        ui().error(r.mensagem());
        return;
    }
    progresso_->setValue(100);
    ui().info(kMsgSefipGerado);
    progresso_->setValue(0);
    if (ui().question(kCaptionSistema, kPerguntaConferenciaArquivos)) {
        TQrRelResumoGeracaoSEFIP rel(o.competencia,
                                     g.prestadores(o.competencia, o.undGestora, true, OrdemPrestadores::Nome));
        visualizar(rel);
    }
}

void TFrmGerarSEFIP::conferirTodos()
{
    const OpcoesSefip o = opcoes();
    TQrRelResumoGeracaoSEFIP rel(
        o.competencia,
        GeradorSefip(dm_->database()).prestadores(o.competencia, o.undGestora, false, OrdemPrestadores::PisPasep));
    visualizar(rel);
}

} // namespace tavrin
