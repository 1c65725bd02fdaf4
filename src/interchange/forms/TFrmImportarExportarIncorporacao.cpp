#include "interchange/forms/TFrmImportarExportarIncorporacao.h"

#include "core/Contexto.h"
#include "core/Interaction.h"
#include "db/Database.h"
#include "db/Query.h"
#include "exports/forms/PastaGeracao.h"
#include "interchange/Incorporacao.h"
#include "shell/Bancos.h"
#include "shell/Faixa.h"

#include <QComboBox>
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
    auto* grupoUg = nomeado(new QGroupBox(u"Código no TCE da Unidade Gestora "_s, this), "GroupBox1");
    auto* lUg = new QVBoxLayout(grupoUg);
    unidadeGestora_ = nomeado(new QLineEdit(u"000000"_s, grupoUg), "Edit3");
    unidadeGestora_->setMaxLength(6);
    unidadeGestora_->setEnabled(false);
    lUg->addWidget(unidadeGestora_);
    topo->addWidget(grupoUg, 1);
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

    auto* grupoStatus = nomeado(new QGroupBox(u" Status da Importação "_s, this), "GroupBox4");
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
    auto* importar = nomeado(new QPushButton(u"&Importar Incorporações"_s, this), "BitBtn3");
    auto* fechar = nomeado(new QPushButton(u"&Fechar"_s, this), "BitBtn12");
    botoes->addStretch();
    botoes->addWidget(importar);
    botoes->addWidget(fechar);
    raiz->addLayout(botoes);

    connect(orgaos_, &QComboBox::activated, this, &TFrmImportarExportarIncorporacao::escolherOrgao);
    connect(botaoPasta, &QPushButton::clicked, this, [this] {
        if (const auto p = escolherPastaGeracao(pasta_->text()))
            pasta_->setText(*p);
    });
    connect(importar, &QPushButton::clicked, this, &TFrmImportarExportarIncorporacao::importar);
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
}

void TFrmImportarExportarIncorporacao::showEvent(QShowEvent* e)
{
    JanelaModal::showEvent(e);
    if (mostrada_)
        return;
    mostrada_ = true;
    const QString comp = ctx().CompetenciaAtual;
    competencia_->setText(comp.left(2) + u'/' + comp.mid(2, 4));
    pasta_->setText(ctx().CaminhoGeracao.isEmpty() ? u"C:/"_s : ctx().CaminhoGeracao);
    // One entry per incorporated organ, "GRUPO_CONT - DESCR", sorted; the
    // managing unit rides with it. Selecting the first does not fill the
    // code: the user picks the body.
    QStringList entradas;
    db::Query q(BancoAno());
    q.setSql(u"select GRUPO_CONT, DESCR, UND_GESTORA from TBORGAO where INCORPORADO = 'S' order by GRUPO_CONT"_s);
    q.open();
    for (; !q.eof(); q.next())
        orgaos_->addItem(q.field(0).asString() + u" - "_s + q.field(1).asString().trimmed(),
                         q.field(2).asString().trimmed());
    orgaos_->model()->sort(0);
    orgaos_->setCurrentIndex(orgaos_->count() > 0 ? 0 : -1);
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
    // The work group is the entry's first character: a group of two or more
    // digits cannot name one block of codes.
    const QString entrada = orgaos_->currentText();
    const bool grupoDeUmDigito =
        entrada.size() > 1 && entrada[0].isDigit() && entrada[0] != u'0' && entrada.mid(1).startsWith(u" - "_s);
    if (pasta_->text().isEmpty() || !intercambio::unidadeGestoraIncorporadaValida(unidadeGestora_->text()) ||
        orgaos_->currentIndex() < 0 || !grupoDeUmDigito) {
        ui().error(intercambio::kIncorporacaoInvalida, kCaptionAtencao);
        return;
    }
    // The consolidation readers are not in this version: nothing of the
    // body is deleted before there is something to load in its place.
    ui().info(kMsgRotinaIndisponivel);
}

} // namespace tavrin
