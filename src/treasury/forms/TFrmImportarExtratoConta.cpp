/*
 * Takes a bank account's reduced code, typed or found through the general search, and a .bbt file,
 * and hands both to importarExtratoBbt with the session's competência, work group and operator.
 * The constructor wires the buttons to pesquisar, which only fills the account field, and to
 * importar, which does the run. Checking the account is left to the import, whose message and icon
 * are shown as they come.
 */
#include "treasury/forms/TFrmImportarExtratoConta.h"

#include "core/Contexto.h"
#include "core/Interaction.h"
#include "shell/Bancos.h"
#include "shell/ListaCodigos.h"
#include "shell/forms/TFrmPesquisaGeral.h"
#include "treasury/conciliacao/ExtratoBbt.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace tavrin {

TFrmImportarExtratoConta::TFrmImportarExtratoConta(QWidget* parent) : JanelaModal(parent)
{
    setObjectName(QStringLiteral("FrmImportarExtratoConta"));
    setWindowTitle(QStringLiteral("Importar Extrato Bancário"));
    auto* raiz = new QVBoxLayout(this);
    auto* caixa = new QGroupBox(QStringLiteral("Selecione o código reduzido da Conta Bancária  "), this);
    auto* lc = new QHBoxLayout(caixa);
    lc->addWidget(new QLabel(QStringLiteral("Conta Reduzida"), caixa));
    conta_ = new QLineEdit(caixa);
    conta_->setObjectName(QStringLiteral("EdtConta"));
    conta_->setMaxLength(5);
    // The pattern also matches an empty text, so the field can be left blank and importar then
    // passes an empty account on.
    conta_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,5}")), conta_));
    lc->addWidget(conta_);
    auto* pesquisa = new QPushButton(QStringLiteral("..."), caixa);
    pesquisa->setObjectName(QStringLiteral("BtnPesquisa"));
    lc->addWidget(pesquisa);
    raiz->addWidget(caixa);
    progresso_ = new QProgressBar(this);
    raiz->addWidget(progresso_);
    auto* botoes = new QHBoxLayout;
    auto* importar = new QPushButton(QStringLiteral("&Importar"), this);
    importar->setObjectName(QStringLiteral("BtnImportar"));
    auto* sair = new QPushButton(QStringLiteral("&Sair"), this);
    sair->setObjectName(QStringLiteral("BtnSair"));
    botoes->addWidget(importar);
    botoes->addWidget(sair);
    raiz->addLayout(botoes);
    connect(pesquisa, &QPushButton::clicked, this, [this] { pesquisar(); });
    connect(importar, &QPushButton::clicked, this, [this] { this->importar(); });
    connect(sair, &QPushButton::clicked, this, &QDialog::reject);
}

void TFrmImportarExtratoConta::pesquisar()
{
    // The session field CodigosSelecionados carries the search window's answer, so it is set
    // before the window opens and read after exibir returns.
    ctx().CodigosSelecionados = QStringLiteral("1");
    TFrmPesquisaGeral pesquisa(BancoAno(), this);
    pesquisa.exibir();
    bool numero = false;
    // The answer is a list (" '10' "); its first code is the account.
    const int codigo = CodigosDaLista(ctx().CodigosSelecionados).value(0).toInt(&numero);
    // An empty or non-numeric answer leaves the account as it was. The number is written back
    // without leading zeros, so '0010' becomes 10.
    if (numero && codigo > 0)
        conta_->setText(QString::number(codigo));
}

void TFrmImportarExtratoConta::importar()
{
    // No file chosen, or an empty name, ends here before the progress bar is touched.
    const auto arquivo = ui().chooseOpenFile(QStringLiteral("Seleção"), QStringLiteral("Arquivos bbt"),
                                             QStringLiteral("Arquivos .bbt (*.bbt)"));
    if (!arquivo || arquivo->isEmpty())
        return;
    // A range of 0 to 0 makes Qt show a busy bar, as the import gives no step count. The range of
    // 0 to 1 with value 0 afterwards returns it to an empty bar at rest.
    progresso_->setRange(0, 0);
    const ResultadoImportacao r =
        importarExtratoBbt(BancoAno(), conta_->text().trimmed(), *arquivo, ctx().CompetenciaAtual, ctx().GrupoTrabalho,
                           ctx().CpfOperador, QDate::currentDate());
    progresso_->setRange(0, 1);
    progresso_->setValue(0);
    // Success and refusal take the same way out: the result itself says which text and icon to
    // show.
    ui().message(kCaptionSistema, r.mensagem, r.icone);
}

} // namespace tavrin
