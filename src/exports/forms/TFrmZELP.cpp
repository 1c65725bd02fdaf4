/*
 * Tests the connection to the ZELP database and then runs the export or the import, as the action
 * box says. The constructor lays out the bands and hands exportacao_ callbacks that write into the
 * log and move the two bars. The run button starts disabled; a successful testarConexao enables
 * it, and executar checks the tested state again in exportacao_, which keeps it between the two
 * steps.
 */
#include "exports/forms/TFrmZELP.h"

#include "core/Contexto.h"
#include "core/Interaction.h"
#include "exports/forms/PastaGeracao.h"
#include "shell/Bancos.h"
#include "shell/forms/TFrmPrincipal.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavrin {

TFrmZELP::TFrmZELP(QWidget* parent, ExportacaoZelp::Fabrica fabrica) : JanelaModal(parent)
{
    setObjectName(QStringLiteral("TFrmZELP"));
    const QString titulo = QStringLiteral("ZELP - Exportar / Importar");
    setWindowTitle(titulo);
    auto* raiz = new QVBoxLayout(this);
    auto* rotulo = nomeado(new QLabel(titulo, this), "Label1");
    QFont f = rotulo->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.4);
    rotulo->setFont(f);
    raiz->addWidget(rotulo);

    montarConexao(raiz);

    auto* opcoes = new QFormLayout;
    acao_ = nomeado(new QComboBox(this), "ComboBox1");
    // executar goes by position, not by text: index 1 here means import, and index 0 of the next
    // box means a first load.
    acao_->addItems({QStringLiteral("Exportar"), QStringLiteral("Importar")});
    opcoes->addRow(QStringLiteral("Ação"), acao_);
    carga_ = nomeado(new QComboBox(this), "ComboBox2");
    carga_->addItems({QStringLiteral("Sim"), QStringLiteral("Não")});
    opcoes->addRow(QStringLiteral("1º Carga?"), carga_);
    raiz->addLayout(opcoes);

    auto* resumo = new QGroupBox(QStringLiteral(" Resumo "), this);
    auto* lr = new QVBoxLayout(resumo);
    log_ = nomeado(new QPlainTextEdit(resumo), "Memo1");
    log_->setReadOnly(true);
    log_->setMinimumHeight(160);
    lr->addWidget(log_);
    raiz->addWidget(resumo);
    atual_ = barraProgresso(this, raiz, QStringLiteral(" Progresso Atual "), "Gauge1");
    total_ = barraProgresso(this, raiz, QStringLiteral(" Progresso Total "), "Gauge2");

    auto* botoes = new QHBoxLayout;
    exportar_ = nomeado(new QPushButton(QStringLiteral("&Exportar"), this), "BitBtn2");
    exportar_->setEnabled(false);
    exportar_->setAutoDefault(false);
    auto* sair = nomeado(new QPushButton(QStringLiteral("&Sair"), this), "BitBtn5");
    sair->setAutoDefault(false);
    botoes->addStretch();
    botoes->addWidget(exportar_);
    botoes->addWidget(sair);
    raiz->addLayout(botoes);
    setMinimumWidth(460);

    // Has to come after the log and both bars exist, because the callbacks copy the bars' pointers
    // when they are made and would otherwise keep null ones.
    iniciarExportacao(std::move(fabrica));

    connect(testar_, &QPushButton::clicked, this, &TFrmZELP::testarConexao);
    connect(exportar_, &QPushButton::clicked, this, &TFrmZELP::executar);
    connect(acao_, &QComboBox::currentTextChanged, exportar_, &QPushButton::setText);
    connect(sair, &QPushButton::clicked, this, &QDialog::reject);
}

void TFrmZELP::montarConexao(QVBoxLayout* raiz)
{
    auto* bancos = new QGroupBox(QStringLiteral(" Conexão com os Bancos "), this);
    auto* fb = new QFormLayout(bancos);
    fb->addRow(nomeado(new QLabel(QStringLiteral("TAVRIN:"), bancos), "Label10"),
               nomeado(new QLabel(BancoAno().connection(), bancos), "Label12"));
    ibge_ = nomeado(new QLineEdit(codigoIbgePadraoZelp(BancoAno(), ctx().UnidadeGestora), bancos), "Edit1");
    // A municipality code of the IBGE has seven digits; setMaxLength would also cut a longer
    // default already in the field.
    ibge_->setMaxLength(7);
    fb->addRow(nomeado(new QLabel(QStringLiteral("ZELP (IBGE):"), bancos), "Label11"), ibge_);
    testar_ = nomeado(new QPushButton(QStringLiteral("Testar Conexão"), bancos), "BitBtn1");
    testar_->setAutoDefault(false);
    fb->addRow(QString(), testar_);
    raiz->addWidget(bancos);

    auto* versoes = new QGroupBox(QStringLiteral(" Versão dos Bancos "), this);
    auto* lv = new QHBoxLayout(versoes);
    for (const char* nome : {" TAVRIN ", " ZELP "}) {
        auto* caixa = new QGroupBox(QString::fromLatin1(nome), versoes);
        auto* fc = new QFormLayout(caixa);
        fc->addRow(QStringLiteral("Versão:"), new QLabel(QStringLiteral("7.00.027"), caixa));
        fc->addRow(QStringLiteral("Data:"), new QLabel(QStringLiteral("18/07/2019"), caixa));
        lv->addWidget(caixa);
    }
    raiz->addWidget(versoes);
}

void TFrmZELP::iniciarExportacao(ExportacaoZelp::Fabrica fabrica)
{
    AcompanhamentoZelp a;
    // The run works on the window's own thread, so the new line is painted during the run only
    // because events are processed here.
    a.linha = [this](const QString& s) {
        log_->appendPlainText(s);
        QApplication::processEvents();
    };
    auto gauge = [](QProgressBar* b) {
        return [b](int feitas, int de) {
            // A QProgressBar with a range of 0 to 0 turns into a busy indicator. With at least 1,
            // a run of zero items shows 0 of 1, an empty bar.
            b->setMaximum(std::max(de, 1));
            b->setValue(feitas);
            QApplication::processEvents();
        };
    };
    a.tabelaAtual = gauge(atual_);
    a.total = gauge(total_);
    // The callbacks point into this window. As a member, exportacao_ is destroyed before the
    // QWidget base deletes the log and the bars, so they do not outlive their targets.
    exportacao_ = std::make_unique<ExportacaoZelp>(BancoAno(), std::move(a), lerConfiguracaoZelp(), std::move(fabrica));
}

TFrmZELP::~TFrmZELP() = default;

// The IBGE code is handed over here and executar does not read the field, so a later edit is not
// passed on. A failed test leaves the test button enabled for another try, and the run button
// disabled.
void TFrmZELP::testarConexao()
{
    log_->clear();
    const ResultadoZelp r = exportacao_->testarConexao(ctx().UnidadeGestora, ibge_->text());
    exportar_->setEnabled(r.ok);
    // One successful test per opening of the window.
    testar_->setEnabled(!r.ok);
    if (r.ok)
        ui().info(r.mensagem);
    else
        ui().error(r.mensagem);
}

void TFrmZELP::executar()
{
    // The tested state is asked for again because executar is public and can be called past the
    // disabled button. The question comes second, so it is not put to the user when nothing can
    // run. A refusal keeps the earlier log.
    if (!exportacao_->conexaoTestada() || !ui().question(kCaptionSistema, QStringLiteral("Deseja continuar?")))
        return;
    log_->clear();
    atual_->setValue(0);
    total_->setValue(0);
    const auto r = exportacao_->executar(acao_->currentIndex() == 1, carga_->currentIndex() == 0);
    // No result means there is nothing to report, so the window stays silent.
    if (!r)
        return;
    if (r->ok)
        ui().info(r->mensagem);
    else
        ui().error(r->mensagem);
}

void registrarJanelaZelp(TFrmPrincipal& principal)
{
    principal.registrarJanela(QStringLiteral("TFrmZELP"), [](QWidget* dono, const ComandoFaixa&) {
        TFrmZELP janela(dono);
        janela.exibir();
    });
}

} // namespace tavrin
