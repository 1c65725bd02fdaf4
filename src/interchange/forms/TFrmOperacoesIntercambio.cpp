/*
 * Runs an import or an export over one chosen folder, with a shared base window and two concrete
 * windows that supply the operations. The base builds the controls, checks the folder and the
 * operation, calls the virtual exportar or importar, and turns exceptions into messages. The
 * subclasses take folder, competência and managing unit into their options and report back through
 * linha and progresso, which write to the shared log and gauge. They can therefore let failures
 * propagate, as executar is the one place that catches them.
 */
#include "interchange/forms/TFrmOperacoesIntercambio.h"
#include "interchange/forms/PartesJanelaIntercambio.h"

#include "core/ArquivoTexto.h"
#include "core/Contexto.h"
#include "core/Interaction.h"
#include "exports/forms/PastaGeracao.h"
#include "interchange/AberturaBalanco.h"
#include "interchange/ArquivosIntercambio.h"
#include "interchange/ExportacaoIntercambio.h"
#include "interchange/ImportacaoIntercambio.h"
#include "interchange/LeitoresImportacao.h"
#include "kit/forms/GrupoRadio.h"
#include "shell/Bancos.h"
#include "shell/Faixa.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tavrin {

// The class name and the title come from the subclass; the title serves both the window caption
// and the bold label at the top.
TFrmOperacoesIntercambio::TFrmOperacoesIntercambio(const QString& classe, const QString& titulo, QWidget* parent)
    : JanelaModal(parent)
{
    setObjectName(classe);
    setWindowTitle(titulo);
    resize(643, 467);
    auto* raiz = new QVBoxLayout(this);
    auto* rotulo = nomeado(new QLabel(titulo, this), "Label1");
    QFont negrito = rotulo->font();
    negrito.setBold(true);
    rotulo->setFont(negrito);
    rotulo->setStyleSheet(u"color: blue"_s);
    raiz->addWidget(rotulo);

    auto* topo = new QHBoxLayout;
    competencia_ = competenciaJanelaIntercambio(this, topo);
    operacao_ = nomeado(new GrupoRadio(u" Operações "_s, {u"Importar"_s, u"Exportar"_s}, this), "RadioGroup1");
    topo->addWidget(operacao_, 1);
    raiz->addLayout(topo);
    pasta_ = pastaJanelaIntercambio(this, raiz);
    memo_ = statusJanelaIntercambio(this, raiz, u" Status das Operações "_s, &gauge_);
    executar_ = botoesJanelaIntercambio(this, raiz, u"&Importar"_s);

    // The caption follows the radio group: index 0 gives Importar, anything else Exportar. It is
    // display only, as executar reads the group itself.
    connect(operacao_, &GrupoRadio::indiceAlterado, this,
            [this](int i) { executar_->setText(i == 0 ? u"&Importar"_s : u"&Exportar"_s); });
    connect(executar_, &QPushButton::clicked, this, &TFrmOperacoesIntercambio::executar);
}

void TFrmOperacoesIntercambio::showEvent(QShowEvent* e)
{
    JanelaModal::showEvent(e);
    // Folder, competência and caption are prepared once; a later showing leaves what the user has
    // changed.
    if (mostrada_)
        return;
    mostrada_ = true;
    mostrarJanelaIntercambio(competencia_, pasta_);
    executar_->setText(u"&Exportar"_s);
    raise();
    activateWindow();
}

void TFrmOperacoesIntercambio::linha(const QString& l)
{
    memo_->appendPlainText(l);
}

// The maximum is raised to at least 1 because a QProgressBar with the range 0 to 0 turns into a
// busy indicator. A call with (0, 0) thus shows an empty bar over 0 to 1.
void TFrmOperacoesIntercambio::progresso(int posicao, int maximo)
{
    gauge_->setRange(0, std::max(maximo, 1));
    gauge_->setValue(posicao);
}

QString TFrmOperacoesIntercambio::pasta() const
{
    return pasta_->text();
}

void TFrmOperacoesIntercambio::executar()
{
    // A negative index means that no operation is marked. Nothing is run or cleared in that case.
    if (pasta_->text().isEmpty() || operacao_->indice() < 0) {
        ui().error(kMsgOperacaoIntercambioInvalida, kCaptionAtencao);
        return;
    }
    try {
        // Index 1 is Exportar, after the order of the texts given to the GrupoRadio; changing that
        // order means changing this test and the caption's.
        if (operacao_->indice() == 1)
            exportar();
        else
            importar();
    } catch (const FalhaArquivo& e) {
        // FalhaArquivo has its handler ahead of the general one, so its own motivo is the text the
        // user reads.
        ui().error(e.motivo());
    } catch (const std::exception& e) {
        ui().error(QString::fromStdString(e.what()));
    }
    gauge_->setValue(0);
}

TFrmImportarExportarIncorporacoesDigitadas::TFrmImportarExportarIncorporacoesDigitadas(QWidget* parent)
    : TFrmOperacoesIntercambio(u"TFrmImportarExportarIncorporacoesDigitadas"_s,
                               u"Importar e Exportar Incorporações Digitadas"_s, parent)
{}

// Exports through the general competência routine, narrowed by the digitadas option. Log and gauge
// are cleared first, so they show this run alone.
void TFrmImportarExportarIncorporacoesDigitadas::exportar()
{
    memo_->clear();
    gauge_->setValue(0);
    intercambio::OpcoesExportacao opcoes{pasta(), ctx().CompetenciaAtual, ctx().UnidadeGestora};
    opcoes.digitadas = true;
    intercambio::exportarCompetencia(
        BancoAno(), opcoes,
        {[this](const QString& l) { linha(l); }, [this](int pos, int max) { progresso(pos, max); }});
    // An exception from the export skips this message and goes to executar, so the message appears
    // only when the routine has returned.
    ui().message(kCaptionSistema, intercambio::kExportacaoConcluidaSemCom, MsgIcon::Question);
}

// The log is not cleared here: the import receives the clearing as a callback and decides when to
// use it. The backup set through definirBackup goes along with it.
void TFrmImportarExportarIncorporacoesDigitadas::importar()
{
    const intercambio::OpcoesImportacao opcoes{pasta(), ctx().CompetenciaAtual, ctx().UnidadeGestora};
    const auto saida = [this](const QString& l) { linha(l); };
    db::Database& banco = BancoAno();
    // The readers get the same options as the import below and the Digitadas mode, and write to
    // the same log.
    const auto leitores = intercambio::leitoresArquivosImportacao(
        banco, {opcoes, intercambio::ModoImportacao::Digitadas, ctx().CpfOperador}, saida);
    intercambio::importarIncorporacoesDigitadas(banco, ContextoRotinas::atual(), opcoes,
                                                {[this] { memo_->clear(); }, saida}, leitores, backup_);
}

TFrmImportarExportarAberturaBalanco::TFrmImportarExportarAberturaBalanco(QWidget* parent)
    : TFrmOperacoesIntercambio(u"TFrmImportarExportarAberturaBalanco"_s, u"Importar e Exportar Abertura de Balanço"_s,
                               parent)
{}

// Writes a title block to the log, then lets the routine report success by its return value,
// unlike the other window's export.
void TFrmImportarExportarAberturaBalanco::exportar()
{
    memo_->clear();
    const QString regra(32, u'_');
    // Five lines go out: a rule of 32 underscores, a blank, the title, the rule again and a blank.
    for (const QString& l : {regra, QString(), u"       EXPORTANDO FINANCEIRO    "_s, regra, QString()})
        linha(l);
    if (intercambio::exportarAberturaBalanco(
            BancoAno(), pasta(), ctx().UnidadeGestora, ctx().CompetenciaAtual, [this](const QString& l) { linha(l); },
            [this](int feitas, int total) { progresso(feitas, total); })) {
        // The success line is built from the same folder, unit and competência given to the
        // export, with the table's name added.
        linha(intercambio::linhaArquivoIntercambio(pasta(), ctx().UnidadeGestora, intercambio::kTabelaAberturaBalanco,
                                                   ctx().CompetenciaAtual, u" foi gerado com sucesso!"_s));
    } else {
        linha(QString());
        linha(intercambio::kErroExportarAberturaBalanco);
        linha(QString());
    }
    ui().message(kCaptionSistema, intercambio::kExportacaoConcluidaSemCom, MsgIcon::Question);
}

// No readers are prepared for this import, and its progress reaches the gauge, which the import of
// the other window does not feed.
void TFrmImportarExportarAberturaBalanco::importar()
{
    const intercambio::OpcoesImportacao opcoes{pasta(), ctx().CompetenciaAtual, ctx().UnidadeGestora};
    intercambio::importarAberturaBalanco(BancoAno(), ContextoRotinas::atual(), opcoes,
                                         {[this] { memo_->clear(); }, [this](const QString& l) { linha(l); }}, backup_,
                                         [this](int feitas, int total) { progresso(feitas, total); });
}

} // namespace tavrin
