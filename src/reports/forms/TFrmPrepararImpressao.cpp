#include "reports/forms/TFrmPrepararImpressao.h"

#include "core/Contexto.h"
#include "core/Interaction.h"
#include "execution/forms/TTelaExecucao.h"
#include "kit/forms/EditMascara.h"
#include "report/Render.h"
#include "report/forms/ReportOutput.h"
#include "reports/documentos/TQrEmi_Empenho.h"
#include "reports/documentos/TQrEmi_Liquidacao.h"
#include "shell/Bancos.h"
#include "treasury/FormularioCaixa.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tavrin {

QString& PastaDocumentoPDF()
{
    static QString pasta;
    return pasta;
}

TFrmPrepararImpressao::TFrmPrepararImpressao(PedidoDocumento pedido, QWidget* parent)
    : JanelaModal(parent), pedido_(std::move(pedido)), oferecidos_(documentosDoTipo(pedido_.tipo))
{
    setObjectName(QStringLiteral("TFrmPrepararImpressao"));
    setWindowTitle(QStringLiteral("Impressão"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    imprimir = [](const report::Preparer& p, int copias) { return report::printCopies(p, copias); };
    visualizar = [this](const report::Preparer& p, const QString& titulo) { report::showPreview(p, titulo, this); };

    auto* l = new QHBoxLayout(this);
    auto* grupo = new QGroupBox(QStringLiteral(" Relatórios para Impressão "), this);
    auto* lg = new QVBoxLayout(grupo);
    for (int i = 0; i < kNumeroDocumentos; ++i) {
        auto* r = new QRadioButton(legendaDocumento(DocumentoImpressao(i)), grupo);
        r->setObjectName(QStringLiteral("RadioButton%1").arg(i + 1));
        r->setEnabled(false);
        lg->addWidget(r);
        radios_.push_back(r);
    }
    l->addWidget(grupo, 1);
    auto* impressao = new QGroupBox(QStringLiteral(" Impressão "), this);
    auto* li = new QVBoxLayout(impressao);
    li->addWidget(new QLabel(QStringLiteral("Número de Cópias: "), impressao));
    copias_ = new EditMascara(QStringLiteral("9"), impressao);
    copias_->setObjectName(QStringLiteral("MaskEdit1"));
    copias_->definirValor(QString::number(ctx().NumeroCopias).left(1));
    li->addWidget(copias_);
    const struct {
        const char* legenda;
        const char* nome;
    } botoes[] = {
        {"&Visualizar", "BtnVisualizar"}, {"&Imprimir", "BtnImprimir"}, {"&PDF", "BtnPDF"}, {"&Fechar", "BtnFechar"}};
    for (const auto& b : botoes) {
        auto* btn = new QPushButton(QString::fromUtf8(b.legenda), impressao);
        btn->setObjectName(QString::fromLatin1(b.nome));
        btn->setAutoDefault(false);
        li->addWidget(btn);
        botoes_.push_back(btn);
    }
    li->addStretch();
    l->addWidget(impressao);
    resize(458, 333);

    for (DocumentoImpressao d : oferecidos_)
        radios_[size_t(d)]->setEnabled(true);
    if (!oferecidos_.empty())
        radios_[size_t(oferecidos_.front())]->setChecked(true);

    connect(botoes_[0], &QPushButton::clicked, this, [this] {
        HabilitarBotoes(false);
        ImprimirDocumento(1);
        HabilitarBotoes(true);
        activateWindow();
    });
    connect(botoes_[1], &QPushButton::clicked, this, [this] { ImprimirDocumento(0); });
    connect(botoes_[2], &QPushButton::clicked, this, [this] { ImprimirDocumento(2); });
    connect(botoes_[3], &QPushButton::clicked, this, &QDialog::accept);
    connect(copias_, &QLineEdit::editingFinished, this, &TFrmPrepararImpressao::guardarCopias);
    copias_->setFocus();
}

std::optional<DocumentoImpressao> TFrmPrepararImpressao::escolhido() const
{
    for (DocumentoImpressao d : oferecidos_)
        if (radios_[size_t(d)]->isChecked())
            return d;
    return std::nullopt;
}

void TFrmPrepararImpressao::guardarCopias()
{
    ctx().NumeroCopias = copiasDigitadas(copias_->valor());
}

void TFrmPrepararImpressao::closeEvent(QCloseEvent* e)
{
    guardarCopias();
    JanelaModal::closeEvent(e);
}

void TFrmPrepararImpressao::HabilitarBotoes(bool habilitar)
{
    copias_->setEnabled(habilitar);
    for (QPushButton* b : botoes_)
        b->setEnabled(habilitar);
    for (DocumentoImpressao d : oferecidos_)
        radios_[size_t(d)]->setEnabled(habilitar);
}

void TFrmPrepararImpressao::ImprimirDocumento(int destino)
{
    const auto d = escolhido();
    if (!d)
        return;
    QString pasta;
    if (destino == 2) {
        pasta = ctx().CaminhoGeracao;
        while (pasta.trimmed().isEmpty()) {
            const auto escolhida = ui().chooseFolder(QStringLiteral("Local de geração do arquivo"),
                                                     ctx().TerminalService ? QStringLiteral("//TSCLIENT/") : QString());
            if (!escolhida)
                return;
            pasta = *escolhida;
        }
        PastaDocumentoPDF() = pasta;
    }
    // Preview and PDF give one copy; the printer as many jobs as typed (0: none).
    const int copias = destino == 0 ? copiasDigitadas(copias_->valor()) : 1;
    const bool comCanhoto = *d == DocumentoImpressao::Cheque && perguntarChequeComCanhoto();
    DocumentoPreparado doc = prepararDocumento(BancoAno(), pedido_, *d, comCanhoto);
    if (!doc.relatorio)
        return;
    report::Report& r = *doc.relatorio;
    const report::Preparer preparar = report::preparerOf(r);
    switch (destino) {
    case 0:
        if (umaVezSo(*d))
            imprimir(preparar, 1);
        else if (copias > 0)
            imprimir(preparar, copias);
        break;
    case 1:
        visualizar(preparar, legendaDocumento(*d));
        break;
    case 2: {
        QString erro;
        if (!report::writePdf(preparar(), comBarraFinal(pasta) + doc.nomePdf + QStringLiteral(".pdf"), &erro))
            ui().error(erro);
        break;
    }
    default:
        break;
    }
}

void registrarJanelasDocumentos()
{
    janelasExecucao().insert(QStringLiteral("TFrmPrepararImpressao"), [](QWidget* dono) {
        TFrmPrepararImpressao f(valoresExecucao().DocumentoImpressao, dono);
        f.exibir();
    });
    janelasExecucao().insert(QStringLiteral("TQrEmi_Empenho"), [](QWidget* dono) {
        auto nota = std::make_shared<TQrEmi_Empenho>();
        nota->setRows(consultaNotasEmpenho(BancoAno(), valoresExecucao().DocumentoImpressao.empenhos));
        report::showPreview([nota] { return nota->prepare(); }, QStringLiteral("Nota de Empenho"), dono);
    });
    janelasExecucao().insert(QStringLiteral("TQrEmi_Liquidacao"), [](QWidget* dono) {
        auto doc = std::make_shared<TQrEmi_Liquidacao>();
        doc->setRows(consultaLiquidacao(BancoAno(), valoresExecucao().DocumentoImpressao.liquidacao,
                                        ufTiposNotaFiscal(ctx().TituloEstado)));
        report::showPreview([doc] { return doc->prepare(); }, QStringLiteral("Liquidação de Empenho"), dono);
    });
    // The treasury forms hand over the kind, the code and the list of codes saved together.
    impressaoCaixa() = [](const PedidoImpressao& p) {
        TFrmPrepararImpressao f(pedidoDoCaixa(p), QApplication::activeWindow());
        f.exibir();
    };
}

} // namespace tavrin
