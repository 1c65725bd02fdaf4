#include "exports/forms/TFrmGerarGED.h"

#include "core/Contexto.h"
#include "core/Interaction.h"
#include "exports/forms/PastaGeracao.h"
#include "exports/governo/GeradorGed.h"
#include "shell/Bancos.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavrin {

TFrmGerarGED::TFrmGerarGED(QWidget* parent) : JanelaModal(parent)
{
    setObjectName(QStringLiteral("TFrmGerarGED"));
    setWindowTitle(QStringLiteral("DAZOREZ UZ AVADARARODIZO DERORAV"));
    auto* raiz = new QVBoxLayout(this);
    auto* titulo = nomeado(new QLabel(QStringLiteral("Geração Arquivos para o GED"), this), "Label1");
    QFont f = titulo->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    titulo->setFont(f);
    raiz->addWidget(titulo);

    auto* form = new QFormLayout;
    competencia_ = nomeado(new QComboBox(this), "ComboBox2");
    const QString atual = ctx().CompetenciaAtual;
    for (int m = 1; m <= 12; ++m)
        competencia_->addItem(QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0')) + atual.mid(2, 4));
    // The opening month "00" selects none.
    competencia_->setCurrentIndex(atual.left(2).toInt() - 1);
    form->addRow(QStringLiteral(" Competência "), competencia_);
    pasta_ = linhaPastaGeracao(this, form, QStringLiteral("Local de geração do arquivo"));
    raiz->addLayout(form);

    auto* linhaPasso = new QHBoxLayout;
    linhaPasso->addWidget(nomeado(new QLabel(QStringLiteral("Item de Progressão: "), this), "Label2"));
    passo_ = nomeado(new QLabel(this), "Label3");
    linhaPasso->addWidget(passo_, 1);
    raiz->addLayout(linhaPasso);
    progresso_ = nomeado(new QProgressBar(this), "Gauge1");
    progresso_->setValue(0);
    raiz->addWidget(progresso_);

    auto* botoes = new QHBoxLayout;
    auto* gerar = nomeado(new QPushButton(QStringLiteral("Gerar"), this), "SpeedButton5");
    auto* retornar = nomeado(new QPushButton(QStringLiteral("Retornar"), this), "BitBtn2");
    botoes->addStretch();
    botoes->addWidget(gerar);
    botoes->addWidget(retornar);
    raiz->addLayout(botoes);

    connect(gerar, &QPushButton::clicked, this, &TFrmGerarGED::gerar);
    connect(retornar, &QPushButton::clicked, this, &QDialog::reject);
}

OpcoesGed TFrmGerarGED::opcoes() const
{
    OpcoesGed o;
    const auto c = Competencia::deMMAAAA(competencia_->currentText());
    if (c)
        o.competencia = *c;
    o.undGestora = ctx().UnidadeGestora;
    o.pasta = pasta_->text();
    if (!ctx().VersaoReceita.isEmpty())
        o.versaoReceita = ctx().VersaoReceita;
    if (!ctx().VersaoFonte.isEmpty())
        o.versaoFonte = ctx().VersaoFonte;
    return o;
}

void TFrmGerarGED::gerar()
{
    if (competencia_->currentIndex() < 0)
        return;
    const OpcoesGed o = opcoes();
    progresso_->setRange(0, 27);
    QStringList escritos;
    try {
        escritos = GeradorGed(BancoAno()).gerar(o, [this](int i, const QString& nome) {
            passo_->setText(nome);
            progresso_->setValue(i - 1);
        });
    } catch (const std::exception& e) {
        passo_->clear();
        progresso_->setValue(0);
        ui().error(QString::fromStdString(e.what()));
        return;
    }
    ui().showMessage(GeradorGed::mensagemFim(escritos));
    passo_->clear();
    progresso_->setValue(0);
}

} // namespace tavrin
