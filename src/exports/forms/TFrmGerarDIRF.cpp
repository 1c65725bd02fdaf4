#include "exports/forms/TFrmGerarDIRF.h"

#include "core/Competencia.h"
#include "core/Contexto.h"
#include "core/Interaction.h"
#include "exports/forms/PastaGeracao.h"
#include "exports/governo/GeradorDirf.h"
#include "exports/governo/GeradorSefip.h"
#include "exports/governo/TQrRelResumoGeracaoDIRF.h"
#include "kit/forms/GrupoRadio.h"
#include "registries/TdmEmpresa.h"
#include "report/forms/ReportOutput.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace tavrin {

TFrmGerarDIRF::TFrmGerarDIRF(QWidget* parent) : JanelaModal(parent), dm_(TdmEmpresa::criar())
{
    setObjectName(QStringLiteral("TFrmGerarDIRF"));
    setWindowTitle(QStringLiteral("Gerar Informações para a DIRF"));
    visualizar = [this](report::Report& r) { report::showPreview(report::preparerOf(r), windowTitle(), this); };

    auto* raiz = new QVBoxLayout(this);
    const auto c = Competencia::deMMAAAA(ctx().CompetenciaAtual);
    raiz->addWidget(nomeado(
        new QLabel(QStringLiteral("Competência: ") + (c ? c->mmBarraAaaa() : ctx().CompetenciaAtual), this), "Label1"));
    auto* form = new QFormLayout;
    pasta_ = linhaPastaGeracao(this, form, QStringLiteral("Unidade e Pasta para Geração "));
    auto* digitos = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,5}")), this);
    conversorIrrf_ = nomeado(new QLineEdit(QStringLiteral("00000"), this), "Edit5");
    conversorInss_ = nomeado(new QLineEdit(QStringLiteral("00000"), this), "Edit2");
    for (QLineEdit* e : {conversorIrrf_, conversorInss_}) {
        e->setMaxLength(5);
        e->setValidator(digitos);
    }
    form->addRow(QStringLiteral("Código do CONVESOR no P.CONTAS da conta de Retenção de IRRF"), conversorIrrf_);
    form->addRow(QStringLiteral("Código do CONVESOR no P.CONTAS da conta de Retenção de INSS"), conversorInss_);
    raiz->addLayout(form);

    tipo_ = nomeado(new GrupoRadio(QStringLiteral("Tipo da Declaração "),
                                   {QStringLiteral("Original"), QStringLiteral("Retificadora")}, this),
                    "RadioGroup1");
    tipo_->definirIndice(0);
    raiz->addWidget(tipo_);
    auto* linhaRecibo = new QFormLayout;
    recibo_ = nomeado(new QLineEdit(this), "MaskEdit1");
    recibo_->setMaxLength(12);
    recibo_->setEnabled(false);
    linhaRecibo->addRow(QStringLiteral("Nº do Último Recibo (se Retificadora)"), recibo_);
    raiz->addLayout(linhaRecibo);
    quem_ = nomeado(new GrupoRadio(QStringLiteral("Tipo da Declaração "),
                                   {QStringLiteral("P.F. e P.J. que reteve IRRF (cf.Inst. Normativa RF nº 1836 de "
                                                   "08/10/2018, Arts. 2º, 11º e 14º)"),
                                    kItemTodosFornecedoresDirf},
                                   this),
                    "RadioGroup2");
    quem_->definirIndice(0);
    raiz->addWidget(quem_);

    progresso_ = nomeado(new QProgressBar(this), "ProgressBar1");
    progresso_->setValue(0);
    raiz->addWidget(progresso_);
    auto* botoes = new QHBoxLayout;
    auto* gerar = nomeado(new QPushButton(QStringLiteral("&Gerar DIRF"), this), "BitBtn3");
    auto* fechar = nomeado(new QPushButton(QStringLiteral("&Fechar"), this), "BitBtn12");
    botoes->addStretch();
    botoes->addWidget(gerar);
    botoes->addWidget(fechar);
    raiz->addLayout(botoes);

    connect(tipo_, &GrupoRadio::indiceAlterado, this, [this](int i) {
        if (i != 1)
            recibo_->clear();
        recibo_->setEnabled(i == 1);
    });
    connect(gerar, &QPushButton::clicked, this, &TFrmGerarDIRF::gerar);
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
}

TFrmGerarDIRF::~TFrmGerarDIRF() = default;

OpcoesDirf TFrmGerarDIRF::opcoes() const
{
    OpcoesDirf o;
    const auto c = Competencia::deMMAAAA(ctx().CompetenciaAtual);
    o.anoCalendario = c ? c->ano() : 0;
    o.undGestora = ctx().UnidadeGestora;
    o.unidade = ctx().NomeEntidade;
    o.pasta = pasta_->text();
    o.conversorIrrf = conversorIrrf_->text();
    o.conversorInss = conversorInss_->text();
    o.retificadora = tipo_->indice() == 1;
    o.reciboAnterior = recibo_->text();
    o.todosFornecedores = quem_->indice() == 1;
    return o;
}

void TFrmGerarDIRF::gerar()
{
    OpcoesDirf o = opcoes();
    // Only who had IRRF withheld: the bases are always declared; for every
    // supplier the user decides.
    o.baseCalculo = !o.todosFornecedores || ui().confirmSN(kCaptionSistema, kPerguntaBaseCalculoDirf);
    progresso_->setValue(0);
    ResultadoDirf r;
    try {
        r = GeradorDirf(dm_->database()).gerar(o);
    } catch (const std::exception& e) {
        ui().error(QString::fromStdString(e.what()));
        return;
    }
    if (!r.gerado()) {
        ui().message(kCaptionSistema, r.mensagem, r.icone);
        return;
    }
    progresso_->setValue(100);
    ui().info(kMsgDirfGerada);
    progresso_->setValue(0);
    if (ui().question(kCaptionSistema, kPerguntaConferenciaArquivos)) {
        TQrRelResumoGeracaoDIRF rel(r.resumo);
        visualizar(rel);
    }
}

} // namespace tavrin
