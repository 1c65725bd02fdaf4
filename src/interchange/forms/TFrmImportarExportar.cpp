/*
 * Runs the import or export of the active competência from a single window. The constructor builds
 * the widgets and connects them; the first showEvent() then fills in the competência, the folder
 * and, for later years, the fixed choice of operation. The run button goes to executar(), which
 * checks the folder and the operation and passes on to importar() or exportar(). Those two collect
 * the options from the widgets and ctx(), and give the interchange routines callbacks that write
 * to the log and, for the export, move the gauge. Failures come back as exceptions and are shown
 * as messages.
 */
#include "interchange/forms/TFrmImportarExportar.h"

#include "core/ArquivoTexto.h"
#include "core/Contexto.h"
#include "core/Interaction.h"
#include "db/DbError.h"
#include "execution/forms/TTelaExecucao.h"
#include "exports/forms/PastaGeracao.h"
#include "interchange/ExportacaoIntercambio.h"
#include "interchange/ImportacaoIntercambio.h"
#include "interchange/LeitoresImportacao.h"
#include "kit/forms/GrupoRadio.h"
#include "shell/Bancos.h"
#include "shell/Faixa.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tavrin {

namespace {

// Shared by the two refusals in executar(): an empty folder and no operation chosen.
const QString kMsgOperacaoInvalida =
    u"Driver para gravação do Arquivo Inválido, ou opção de OPERAÇÂO não selecionada!"_s;

} // namespace

TFrmImportarExportar::TFrmImportarExportar(QWidget* parent) : JanelaModal(parent)
{
    setObjectName(u"TFrmImportarExportar"_s);
    setWindowTitle(u"Importar e Exportar"_s);
    resize(643, 467);
    auto* raiz = new QVBoxLayout(this);

    auto* topo = new QHBoxLayout;
    auto* grupoComp = nomeado(new QGroupBox(u" Competência Ativa "_s, this), "GroupBox27");
    auto* lComp = new QVBoxLayout(grupoComp);
    competencia_ = nomeado(new QLabel(u"mesano"_s, grupoComp), "Label131");
    QFont grande = competencia_->font();
    grande.setPointSize(18);
    grande.setBold(true);
    competencia_->setFont(grande);
    competencia_->setStyleSheet(u"color: red"_s);
    lComp->addWidget(competencia_);
    topo->addWidget(grupoComp);
    // The order of the options matters: index 0 is import and index 1 export wherever the index is
    // read.
    operacao_ = nomeado(new GrupoRadio(u" Operações "_s, {u"Importar"_s, u"Exportar"_s}, this), "RadioGroup1");
    topo->addWidget(operacao_);
    auto* grupoExcluir = nomeado(new QGroupBox(u"Excluir Arquivos "_s, this), "GroupBox3");
    auto* lExcluir = new QHBoxLayout(grupoExcluir);
    lExcluir->addWidget(nomeado(new QLabel(u"Competência"_s, grupoExcluir), "Label1"));
    edit1_ = nomeado(new QLineEdit(u"000000"_s, grupoExcluir), "Edit1");
    edit1_->setMaxLength(6);
    // Up to six digits are accepted, including none, so the field can be emptied while typing. The
    // validator belongs to the field and is destroyed with it.
    edit1_->setValidator(new QRegularExpressionValidator(QRegularExpression(u"\\d{0,6}"_s), edit1_));
    lExcluir->addWidget(edit1_);
    // The deletion button is never offered: the import deletes what it brings back.
    excluir_ = nomeado(new QPushButton(u"Excluir"_s, grupoExcluir), "BitBtn1");
    excluir_->setEnabled(false);
    excluir_->setVisible(false);
    lExcluir->addWidget(excluir_);
    topo->addWidget(grupoExcluir);
    raiz->addLayout(topo);

    auto* linhaPasta = new QHBoxLayout;
    auto* botaoPasta = nomeado(new QPushButton(u"..."_s, this), "BitBtn2");
    botaoPasta->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    linhaPasta->addWidget(botaoPasta);
    // A placeholder like the competência label's text; showEvent() replaces it with the starting
    // folder.
    pasta_ = nomeado(new QLineEdit(u"C:/"_s, this), "Edit2");
    pasta_->setReadOnly(true);
    pasta_->setEnabled(false);
    linhaPasta->addWidget(pasta_);
    raiz->addLayout(linhaPasta);
    incorporacao_ =
        nomeado(new QCheckBox(u"EXPORTAR DADOS PARA INCORPORAÇÃO (RREO/RGF/Balanço Anual)"_s, this), "CheckBox1");
    raiz->addWidget(incorporacao_);

    auto* grupoStatus = nomeado(new QGroupBox(u" Status das Operações "_s, this), "GroupBox4");
    auto* lStatus = new QVBoxLayout(grupoStatus);
    memo_ = nomeado(new QPlainTextEdit(grupoStatus), "Memo1");
    memo_->setReadOnly(true);
    memo_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
    lStatus->addWidget(memo_);
    raiz->addWidget(grupoStatus, 1);
    gauge_ = nomeado(new QProgressBar(this), "Gauge1");
    gauge_->setValue(0);
    raiz->addWidget(gauge_);

    auto* botoes = new QHBoxLayout;
    executar_ = nomeado(new QPushButton(u"&Importar"_s, this), "BitBtn3");
    auto* fechar = nomeado(new QPushButton(u"&Fechar"_s, this), "BitBtn12");
    botoes->addStretch();
    botoes->addWidget(executar_);
    botoes->addWidget(fechar);
    raiz->addLayout(botoes);

    // The caption follows the operation: index 0 gives import, any other index export.
    connect(operacao_, &GrupoRadio::indiceAlterado, this,
            [this](int i) { executar_->setText(i == 0 ? u"&Importar"_s : u"&Exportar"_s); });
    connect(incorporacao_, &QCheckBox::toggled, this, &TFrmImportarExportar::opcaoIncorporacao);
    connect(botaoPasta, &QPushButton::clicked, this, &TFrmImportarExportar::escolherPasta);
    connect(executar_, &QPushButton::clicked, this, &TFrmImportarExportar::executar);
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
}

void TFrmImportarExportar::showEvent(QShowEvent* e)
{
    JanelaModal::showEvent(e);
    // A window can receive show events more than once, for instance after being hidden. The values
    // are set only the first time, so a folder or option chosen since then is kept.
    if (mostrada_)
        return;
    mostrada_ = true;
    const QString comp = ctx().CompetenciaAtual;
    // "032024" is shown as "03/2024", while Edit1 below receives the six digits unchanged.
    competencia_->setText(comp.left(2) + u'/' + comp.mid(2, 4));
    edit1_->setText(comp);
    // Sets only the caption and leaves the chosen operation alone; a later change of operation
    // writes it again.
    executar_->setText(u"&Exportar"_s);
    // There is no terminal-service client drive here: the generation path of
    // the installation, when it has one, is where the files go.
    pasta_->setText(ctx().CaminhoGeracao.isEmpty() ? u"C:/"_s : ctx().CaminhoGeracao);
    // From exercise 2019 on the bodies only export, and only for incorporation.
    if (comp.mid(2, 4) > u"2018"_s) {
        // The years are compared as text, which gives the right order while they have four digits:
        // "012019" yields "2019" and enters here, "122018" yields "2018" and does not.
        operacao_->setEnabled(false);
        operacao_->definirIndice(1);
        incorporacao_->setEnabled(false);
        // Checking the box in code also emits toggled(), even though it is disabled, so the
        // warning of opcaoIncorporacao() appears during the first show.
        incorporacao_->setChecked(true);
    }
    raise();
    activateWindow();
}

void TFrmImportarExportar::opcaoIncorporacao(bool marcada)
{
    // Clearing the box needs no notice; only marking it does.
    if (!marcada)
        return;
    ui().warning(u"Você selecionou a opção para EXPORTAR os arquivos da(o) CÂMARA/INSTITUTO/FUNDO para incorporar ao "
                 u"poder executivo,  objetivando a elaboração do RREO/RGF ou Balanço Anual. Serão exportados todos os "
                 u"arquivos até a COMPETÊNCIA: "_s +
                 ctx().CompetenciaAtual + u"!"_s);
}

void TFrmImportarExportar::escolherPasta()
{
    // No value means no folder was chosen, and the current one stays.
    if (const auto p = escolherPastaGeracao(pasta_->text()))
        pasta_->setText(*p);
}

void TFrmImportarExportar::executar()
{
    // A negative index means that neither operation is marked. The check comes first so that no
    // routine starts with half its options.
    if (pasta_->text().isEmpty() || operacao_->indice() < 0) {
        ui().error(kMsgOperacaoInvalida, kCaptionAtencao);
        return;
    }
    if (operacao_->indice() == 1)
        exportar();
    else
        importar();
}

void TFrmImportarExportar::importar()
{
    // Folder, competência and managing unit are taken at the moment of the click and stay the same
    // for the whole run.
    const intercambio::OpcoesImportacao opcoes{pasta_->text(), ctx().CompetenciaAtual, ctx().UnidadeGestora};
    // The same line writer goes to the readers and to the import, so their messages end up in one
    // log in the order they arrive.
    const auto linha = [this](const QString& l) { memo_->appendPlainText(l); };
    // Clearing the log is left to the import routine through the first callback, whereas
    // exportar() clears it itself.
    const intercambio::SaidaImportacao saida{[this] { memo_->clear(); }, linha};
    db::Database& banco = BancoAno();
    const auto leitores = intercambio::leitoresArquivosImportacao(
        banco, {opcoes, intercambio::ModoImportacao::Competencia, ctx().CpfOperador}, linha);
    try {
        intercambio::importarCompetencia(banco, ContextoRotinas::atual(), opcoes, saida, leitores, backup_);
    } catch (const std::exception& e) {
        // Caught here because Qt does not support exceptions leaving a slot and passing through
        // its event loop.
        ui().error(QString::fromStdString(e.what()));
    }
    // Reached after success and after a reported failure alike.
    gauge_->setValue(0);
}

void TFrmImportarExportar::exportar()
{
    memo_->clear();
    gauge_->setValue(0);
    // The state of the incorporation box travels with the options, so it must be settled before
    // the run starts.
    const intercambio::OpcoesExportacao opcoes{pasta_->text(), ctx().CompetenciaAtual, ctx().UnidadeGestora,
                                               incorporacao_->isChecked()};
    const intercambio::SaidaExportacao saida{[this](const QString& l) { memo_->appendPlainText(l); },
                                             [this](int pos, int max) {
                                                 // The upper limit is at least 1, because a
                                                 // QProgressBar with the range 0 to 0 shows a busy
                                                 // indicator instead of progress. A max of 0 thus
                                                 // gives the range 0 to 1.
                                                 gauge_->setRange(0, std::max(max, 1));
                                                 gauge_->setValue(pos);
                                             }};
    try {
        intercambio::exportarCompetencia(BancoAno(), opcoes, saida);
    } catch (const FalhaArquivo& e) {
        // This handler stands before the general one so that a file failure is reported with its
        // own motivo() text.
        gauge_->setValue(0);
        ui().error(e.motivo());
        // Leaves before the completion message, which must appear only after an export that ended
        // without an exception.
        return;
    } catch (const std::exception& e) {
        gauge_->setValue(0);
        ui().error(QString::fromStdString(e.what()));
        return;
    }
    // The gauge is not reset on this path; it keeps the last position the export reported.
    ui().message(kCaptionSistema, intercambio::kExportacaoConcluida, MsgIcon::Question);
}

} // namespace tavrin
