#include "interchange/forms/TFrmImportarExportar.h"
#include "interchange/forms/PartesJanelaIntercambio.h"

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

TFrmImportarExportar::TFrmImportarExportar(QWidget* parent) : JanelaModal(parent)
{
    setObjectName(u"TFrmImportarExportar"_s);
    setWindowTitle(u"Importar e Exportar"_s);
    resize(643, 467);
    auto* raiz = new QVBoxLayout(this);

    auto* topo = new QHBoxLayout;
    competencia_ = competenciaJanelaIntercambio(this, topo);
    operacao_ = nomeado(new GrupoRadio(u" Operações "_s, {u"Importar"_s, u"Exportar"_s}, this), "RadioGroup1");
    topo->addWidget(operacao_);
    auto* grupoExcluir = nomeado(new QGroupBox(u"Excluir Arquivos "_s, this), "GroupBox3");
    auto* lExcluir = new QHBoxLayout(grupoExcluir);
    lExcluir->addWidget(nomeado(new QLabel(u"Competência"_s, grupoExcluir), "Label1"));
    edit1_ = nomeado(new QLineEdit(u"000000"_s, grupoExcluir), "Edit1");
    edit1_->setMaxLength(6);
    edit1_->setValidator(new QRegularExpressionValidator(QRegularExpression(u"\\d{0,6}"_s), edit1_));
    lExcluir->addWidget(edit1_);
    // The deletion button is never offered: the import deletes what it brings back.
    excluir_ = nomeado(new QPushButton(u"Excluir"_s, grupoExcluir), "BitBtn1");
    excluir_->setEnabled(false);
    excluir_->setVisible(false);
    lExcluir->addWidget(excluir_);
    topo->addWidget(grupoExcluir);
    raiz->addLayout(topo);

    pasta_ = pastaJanelaIntercambio(this, raiz);
    incorporacao_ =
        nomeado(new QCheckBox(u"EXPORTAR DADOS PARA INCORPORAÇÃO (RREO/RGF/Balanço Anual)"_s, this), "CheckBox1");
    raiz->addWidget(incorporacao_);

    memo_ = statusJanelaIntercambio(this, raiz, u" Status das Operações "_s, &gauge_);
    executar_ = botoesJanelaIntercambio(this, raiz, u"&Importar"_s);

    connect(operacao_, &GrupoRadio::indiceAlterado, this,
            [this](int i) { executar_->setText(i == 0 ? u"&Importar"_s : u"&Exportar"_s); });
    connect(incorporacao_, &QCheckBox::toggled, this, &TFrmImportarExportar::opcaoIncorporacao);
    connect(executar_, &QPushButton::clicked, this, &TFrmImportarExportar::executar);
}

void TFrmImportarExportar::showEvent(QShowEvent* e)
{
    JanelaModal::showEvent(e);
    if (mostrada_)
        return;
    mostrada_ = true;
    const QString comp = ctx().CompetenciaAtual;
    mostrarJanelaIntercambio(competencia_, pasta_);
    edit1_->setText(comp);
    executar_->setText(u"&Exportar"_s);
    // From exercise 2019 on the bodies only export, and only for incorporation.
    if (comp.mid(2, 4) > u"2018"_s) {
        operacao_->setEnabled(false);
        operacao_->definirIndice(1);
        incorporacao_->setEnabled(false);
        incorporacao_->setChecked(true);
    }
    raise();
    activateWindow();
}

void TFrmImportarExportar::opcaoIncorporacao(bool marcada)
{
    if (!marcada)
        return;
    ui().warning(u"Você selecionou a opção para EXPORTAR os arquivos da(o) CÂMARA/INSTITUTO/FUNDO para incorporar ao "
                 u"poder executivo,  objetivando a elaboração do RREO/RGF ou Balanço Anual. Serão exportados todos os "
                 u"arquivos até a COMPETÊNCIA: "_s +
                 ctx().CompetenciaAtual + u"!"_s);
}

void TFrmImportarExportar::executar()
{
    if (pasta_->text().isEmpty() || operacao_->indice() < 0) {
        ui().error(kMsgOperacaoIntercambioInvalida, kCaptionAtencao);
        return;
    }
    if (operacao_->indice() == 1)
        exportar();
    else
        importar();
}

void TFrmImportarExportar::importar()
{
    const intercambio::OpcoesImportacao opcoes{pasta_->text(), ctx().CompetenciaAtual, ctx().UnidadeGestora};
    const auto linha = [this](const QString& l) { memo_->appendPlainText(l); };
    const intercambio::SaidaImportacao saida{[this] { memo_->clear(); }, linha};
    db::Database& banco = BancoAno();
    const auto leitores = intercambio::leitoresArquivosImportacao(
        banco, {opcoes, intercambio::ModoImportacao::Competencia, ctx().CpfOperador}, linha);
    try {
        intercambio::importarCompetencia(banco, ContextoRotinas::atual(), opcoes, saida, leitores, backup_);
    } catch (const std::exception& e) {
        ui().error(QString::fromStdString(e.what()));
    }
    gauge_->setValue(0);
}

void TFrmImportarExportar::exportar()
{
    memo_->clear();
    gauge_->setValue(0);
    const intercambio::OpcoesExportacao opcoes{pasta_->text(), ctx().CompetenciaAtual, ctx().UnidadeGestora,
                                               incorporacao_->isChecked()};
    const intercambio::SaidaExportacao saida{[this](const QString& l) { memo_->appendPlainText(l); },
                                             [this](int pos, int max) {
                                                 gauge_->setRange(0, std::max(max, 1));
                                                 gauge_->setValue(pos);
                                             }};
    try {
        intercambio::exportarCompetencia(BancoAno(), opcoes, saida);
    } catch (const FalhaArquivo& e) {
        gauge_->setValue(0);
        ui().error(e.motivo());
        return;
    } catch (const std::exception& e) {
        gauge_->setValue(0);
        ui().error(QString::fromStdString(e.what()));
        return;
    }
    ui().message(kCaptionSistema, intercambio::kExportacaoConcluida, MsgIcon::Question);
}

} // namespace tavrin
