#include "interchange/forms/TFrmOperacoesIntercambio.h"

#include "core/ArquivoTexto.h"
#include "core/Contexto.h"
#include "core/Interaction.h"
#include "exports/forms/PastaGeracao.h"
#include "interchange/AberturaBalanco.h"
#include "interchange/ArquivosIntercambio.h"
#include "interchange/ExportacaoIntercambio.h"
#include "kit/forms/GrupoRadio.h"
#include "shell/Bancos.h"
#include "shell/Faixa.h"

#include <QFontDatabase>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tavrin {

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
    operacao_ = nomeado(new GrupoRadio(u" Operações "_s, {u"Importar"_s, u"Exportar"_s}, this), "RadioGroup1");
    topo->addWidget(operacao_, 1);
    raiz->addLayout(topo);

    auto* linhaPasta = new QHBoxLayout;
    auto* botaoPasta = nomeado(new QPushButton(u"..."_s, this), "BitBtn2");
    botaoPasta->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    linhaPasta->addWidget(botaoPasta);
    pasta_ = nomeado(new QLineEdit(u"C:/"_s, this), "Edit2");
    pasta_->setReadOnly(true);
    pasta_->setEnabled(false);
    linhaPasta->addWidget(pasta_);
    raiz->addLayout(linhaPasta);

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

    connect(operacao_, &GrupoRadio::indiceAlterado, this,
            [this](int i) { executar_->setText(i == 0 ? u"&Importar"_s : u"&Exportar"_s); });
    connect(botaoPasta, &QPushButton::clicked, this, [this] {
        if (const auto p = escolherPastaGeracao(pasta_->text()))
            pasta_->setText(*p);
    });
    connect(executar_, &QPushButton::clicked, this, &TFrmOperacoesIntercambio::executar);
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
}

void TFrmOperacoesIntercambio::showEvent(QShowEvent* e)
{
    JanelaModal::showEvent(e);
    if (mostrada_)
        return;
    mostrada_ = true;
    const QString comp = ctx().CompetenciaAtual;
    competencia_->setText(comp.left(2) + u'/' + comp.mid(2, 4));
    executar_->setText(u"&Exportar"_s);
    // No terminal-service client drive here: the installation's generation
    // path, when it has one.
    pasta_->setText(ctx().CaminhoGeracao.isEmpty() ? u"C:/"_s : ctx().CaminhoGeracao);
    raise();
    activateWindow();
}

void TFrmOperacoesIntercambio::linha(const QString& l)
{
    memo_->appendPlainText(l);
}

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
    if (pasta_->text().isEmpty() || operacao_->indice() < 0) {
        ui().error(u"Driver para gravação do Arquivo Inválido, ou opção de OPERAÇÂO não selecionada!"_s,
                   kCaptionAtencao);
        return;
    }
    try {
        if (operacao_->indice() == 1)
            exportar();
        else
            importar();
    } catch (const FalhaArquivo& e) {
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

void TFrmImportarExportarIncorporacoesDigitadas::exportar()
{
    memo_->clear();
    gauge_->setValue(0);
    intercambio::OpcoesExportacao opcoes{pasta(), ctx().CompetenciaAtual, ctx().UnidadeGestora};
    opcoes.digitadas = true;
    intercambio::exportarCompetencia(
        BancoAno(), opcoes,
        {[this](const QString& l) { linha(l); }, [this](int pos, int max) { progresso(pos, max); }});
    ui().message(kCaptionSistema, intercambio::kExportacaoConcluidaSemCom, MsgIcon::Question);
}

void TFrmImportarExportarIncorporacoesDigitadas::importar()
{
    // The keyed-in readers are not in this version: nothing is deleted
    // before there is something to load in its place.
    ui().info(kMsgRotinaIndisponivel);
}

TFrmImportarExportarAberturaBalanco::TFrmImportarExportarAberturaBalanco(QWidget* parent)
    : TFrmOperacoesIntercambio(u"TFrmImportarExportarAberturaBalanco"_s, u"Importar e Exportar Abertura de Balanço"_s,
                               parent)
{}

void TFrmImportarExportarAberturaBalanco::exportar()
{
    memo_->clear();
    const QString regra(32, u'_');
    for (const QString& l : {regra, QString(), u"       EXPORTANDO FINANCEIRO    "_s, regra, QString()})
        linha(l);
    if (intercambio::exportarAberturaBalanco(BancoAno(), pasta(), ctx().UnidadeGestora, ctx().CompetenciaAtual,
                                             [this](const QString& l) { linha(l); })) {
        linha(intercambio::linhaArquivoIntercambio(pasta(), ctx().UnidadeGestora, intercambio::kTabelaAberturaBalanco,
                                                   ctx().CompetenciaAtual, u" foi gerado com sucesso!"_s));
    } else {
        linha(QString());
        linha(intercambio::kErroExportarAberturaBalanco);
        linha(QString());
    }
    ui().message(kCaptionSistema, intercambio::kExportacaoConcluidaSemCom, MsgIcon::Question);
}

void TFrmImportarExportarAberturaBalanco::importar()
{
    const intercambio::OpcoesImportacao opcoes{pasta(), ctx().CompetenciaAtual, ctx().UnidadeGestora};
    intercambio::importarAberturaBalanco(BancoAno(), ContextoRotinas::atual(), opcoes,
                                         {[this] { memo_->clear(); }, [this](const QString& l) { linha(l); }}, backup_);
}

} // namespace tavrin
