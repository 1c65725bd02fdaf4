/*
 * Opens a window that imports one incorporated organ's files into the year database. The first
 * showing fills the list of organs from BancoAno, each entry carrying its managing-unit code, and
 * escolherOrgao copies the code of the current entry into the edit box. The import takes the group
 * from the entry's text but the code from the edit box, so a code corrected by hand is the one
 * used. Log lines from the readers and from the import itself both end in memo_.
 */
#include "interchange/forms/TFrmImportarExportarIncorporacao.h"
#include "interchange/forms/PartesJanelaIntercambio.h"

#include "core/Contexto.h"
#include "core/Interaction.h"
#include "db/Database.h"
#include "exports/forms/PastaGeracao.h"
#include "interchange/ImportacaoIntercambio.h"
#include "interchange/Incorporacao.h"
#include "interchange/LeitoresImportacao.h"
#include "shell/Bancos.h"
#include "shell/Faixa.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tavrin {

TFrmImportarExportarIncorporacao::TFrmImportarExportarIncorporacao(QWidget* parent) : JanelaModal(parent)
{
    setObjectName(u"TFrmImportarExportarIncorporacao"_s);
    setWindowTitle(u"Importar Incorporações"_s);
    resize(643, 467);
    auto* raiz = new QVBoxLayout(this);

    auto* linhaOrgao = new QHBoxLayout;
    linhaOrgao->addWidget(nomeado(new QLabel(u"Importar Incorporações  do(a):"_s, this), "Label2"));
    orgaos_ = nomeado(new QComboBox(this), "ComboBox1");
    linhaOrgao->addWidget(orgaos_, 1);
    raiz->addLayout(linhaOrgao);

    auto* topo = new QHBoxLayout;
    competencia_ = competenciaJanelaIntercambio(this, topo);
    auto* grupoUg = nomeado(new QGroupBox(u"Código no TCE da Unidade Gestora "_s, this), "GroupBox1");
    auto* lUg = new QVBoxLayout(grupoUg);
    unidadeGestora_ = nomeado(new QLineEdit(u"000000"_s, grupoUg), "Edit3");
    unidadeGestora_->setMaxLength(6);
    // The box opens with the filler 000000 and stays locked until an organ is current;
    // escolherOrgao is what unlocks it.
    unidadeGestora_->setEnabled(false);
    lUg->addWidget(unidadeGestora_);
    topo->addWidget(grupoUg, 1);
    raiz->addLayout(topo);
    pasta_ = pastaJanelaIntercambio(this, raiz);
    memo_ = statusJanelaIntercambio(this, raiz, u" Status da Importação "_s, &gauge_);
    auto* importar = botoesJanelaIntercambio(this, raiz, u"&Importar Incorporações"_s);

    // The code follows the entry the list shows, however it came to show
    // it; picking an entry again puts its code back over a corrected one.
    connect(orgaos_, &QComboBox::currentIndexChanged, this, &TFrmImportarExportarIncorporacao::escolherOrgao);
    connect(orgaos_, &QComboBox::activated, this, &TFrmImportarExportarIncorporacao::escolherOrgao);
    connect(importar, &QPushButton::clicked, this, &TFrmImportarExportarIncorporacao::importar);
}

// The list is read on the first showing only. Hiding and showing the window again keeps the chosen
// organ and a corrected code.
void TFrmImportarExportarIncorporacao::showEvent(QShowEvent* e)
{
    JanelaModal::showEvent(e);
    if (mostrada_)
        return;
    mostrada_ = true;
    mostrarJanelaIntercambio(competencia_, pasta_);
    // One entry per incorporated organ, "GRUPO_CONT - DESCR", sorted; the
    // managing unit rides with it. The first is shown with its code: an
    // import never reads files named by a code the list does not show.
    try {
        for (const intercambio::OrgaoIncorporado& o : intercambio::orgaosIncorporados(BancoAno()))
            orgaos_->addItem(o.texto, o.unidadeGestora);
    } catch (const std::exception& e) {
        // A failed read is reported and the window still opens; with no entry in the list,
        // importar refuses to run.
        ui().error(QString::fromStdString(e.what()));
    }
    // Sorting moves whole rows, so each text keeps its own unit code. The index is set afterwards
    // because position 0 means the first entry in sorted order.
    orgaos_->model()->sort(0);
    orgaos_->setCurrentIndex(orgaos_->count() > 0 ? 0 : -1);
    // Called directly as well, since setCurrentIndex emits no signal when the index does not
    // change, as with an empty list already at -1.
    escolherOrgao();
    raise();
    activateWindow();
}

void TFrmImportarExportarIncorporacao::escolherOrgao()
{
    const bool escolhido = orgaos_->currentIndex() >= 0;
    unidadeGestora_->setEnabled(escolhido);
    unidadeGestora_->setText(escolhido ? orgaos_->currentData().toString() : u"000000"_s);
}

void TFrmImportarExportarIncorporacao::importar()
{
    const QString entrada = orgaos_->currentText();
    const int grupo = intercambio::grupoOrgaoIncorporado(entrada);
    // Four things stop the import with the same message: no folder, a unit code that fails the
    // check, no current entry, or a text from which no group could be taken (0).
    if (pasta_->text().isEmpty() || !intercambio::unidadeGestoraIncorporadaValida(unidadeGestora_->text()) ||
        orgaos_->currentIndex() < 0 || grupo == 0) {
        ui().error(intercambio::kIncorporacaoInvalida, kCaptionAtencao);
        return;
    }
    const intercambio::OpcoesImportacao opcoes{pasta_->text(), ctx().CompetenciaAtual, unidadeGestora_->text()};
    // One function serves the readers and the import, so their lines share a single log in the
    // order they are written.
    const auto linha = [this](const QString& l) { memo_->appendPlainText(l); };
    db::Database& banco = BancoAno();
    intercambio::ParametrosLeitura parametros{opcoes, intercambio::ModoImportacao::Consolidacao, ctx().CpfOperador};
    parametros.grupo = grupo;
    const auto leitores = intercambio::leitoresArquivosImportacao(banco, parametros, linha);
    try {
        intercambio::importarIncorporacao(banco, ContextoRotinas::atual(), opcoes, grupo, entrada,
                                          {[this] { memo_->clear(); }, linha}, leitores, backup_);
    } catch (const std::exception& e) {
        ui().error(QString::fromStdString(e.what()));
    }
    // Reached after success and after a reported failure alike, so the gauge never keeps the
    // position of a finished run.
    gauge_->setValue(0);
}

} // namespace tavrin
