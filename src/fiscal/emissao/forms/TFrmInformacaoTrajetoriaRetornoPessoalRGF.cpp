/*
 * Builds the dialog that asks in which of three periods the personnel excess began and what
 * percentage each period had, and hands the answers on as it closes. The constructor takes both
 * the radio buttons and the edit labels from one periodosTrajetoria array, so an index means the
 * same period in opcoes_, rotulos_ and edits_. RadioGroup1Click resets the edits and enables those
 * the choice calls for; done then passes the choice and the three texts to gravarTrajetoria, with
 * the shared valoresRGF() as the target.
 */
#include "fiscal/emissao/forms/TFrmInformacaoTrajetoriaRetornoPessoalRGF.h"

#include "core/Contexto.h"
#include "fiscal/emissao/DemonstrativoDespesaPessoal.h"
#include "fiscal/emissao/ValoresRGF.h"

#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

namespace tavrin {

TFrmInformacaoTrajetoriaRetornoPessoalRGF::TFrmInformacaoTrajetoriaRetornoPessoalRGF(QWidget* parent)
    : JanelaModal(parent)
{
    setObjectName(QStringLiteral("TFrmInformacaoTrajetoriaRetornoPessoalRGF"));
    setWindowTitle(kTituloTrajetoria);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    setFixedSize(591, 262);
    QFont fonte(QStringLiteral("Tahoma"));
    fonte.setBold(true);
    setFont(fonte);

    auto* moldura = new QFrame(this);
    moldura->setObjectName(QStringLiteral("Panel1"));
    moldura->setFrameShape(QFrame::StyledPanel);
    moldura->setGeometry(4, 4, 583, 254);

    const std::array<QString, 3> periodos = periodosTrajetoria(ctx().CompetenciaAtual);
    auto* grupo =
        new QGroupBox(QStringLiteral("Período que se iniciou o excesso do limite de Gasto com Pessoal ?"), moldura);
    grupo->setObjectName(QStringLiteral("RadioGroup1"));
    grupo->setGeometry(8, 8, 567, 64);
    // Three columns.
    auto* colunas = new QHBoxLayout(grupo);
    colunas->setContentsMargins(4, 2, 4, 2);
    colunas->setSpacing(4);
    for (int i = 0; i < 3; ++i) {
        auto* r = new QRadioButton(periodos[std::size_t(i)], grupo);
        r->setObjectName(QStringLiteral("RadioGroup1Item%1").arg(i));
        // Three periods side by side fit the dialog's width in the regular weight.
        QFont regular = r->font();
        regular.setBold(false);
        r->setFont(regular);
        colunas->addWidget(r);
        // A change of choice toggles two buttons, the one losing the mark and the one gaining it.
        // Reacting only to the gain keeps the old index from being applied again.
        connect(r, &QRadioButton::toggled, this, [this, i](bool marcado) {
            if (marcado)
                RadioGroup1Click(i);
        });
        opcoes_[std::size_t(i)] = r;
    }

    auto* percentuais =
        new QGroupBox(QStringLiteral("Informe o Percentual da Despesa Total com Pessoal - DTP sobre a RCL"), moldura);
    percentuais->setObjectName(QStringLiteral("GroupBox2"));
    percentuais->setGeometry(8, 80, 567, 124);
    for (int i = 0; i < 3; ++i) {
        const int y = 26 + 32 * i;
        auto* rotulo = new QLabel(periodos[std::size_t(i)], percentuais);
        rotulo->setObjectName(QStringLiteral("Label%1").arg(i + 1));
        rotulo->setGeometry(12, y, 240, 24);
        auto* edit = new QLineEdit(QStringLiteral("0,00"), percentuais);
        edit->setObjectName(QStringLiteral("Edit%1").arg(i + 1));
        edit->setAlignment(Qt::AlignRight);
        edit->setGeometry(260, y, 110, 24);
        rotulo->setBuddy(edit);
        auto* porcento = new QLabel(QStringLiteral("%"), percentuais);
        porcento->setObjectName(QStringLiteral("LabelPorcento%1").arg(i + 1));
        porcento->setGeometry(376, y, 20, 24);
        rotulos_[std::size_t(i)] = rotulo;
        edits_[std::size_t(i)] = edit;
    }

    auto* ok = new QPushButton(QStringLiteral("&OK"), moldura);
    ok->setObjectName(QStringLiteral("BitBtn1"));
    ok->setGeometry(470, 214, 105, 32);
    ok->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, [this] { accept(); });

    // Stands after both loops because checking the button reaches RadioGroup1Click through
    // toggled, and that method dereferences every edit.
    opcoes_[0]->setChecked(true);
    RadioGroup1Click(0);
}

void TFrmInformacaoTrajetoriaRetornoPessoalRGF::RadioGroup1Click(int escolha)
{
    // A choice from calling code may be out of range: 7 becomes 2 and -1 becomes 0.
    escolha_ = std::clamp(escolha, 0, 2);
    // Checking the button here calls this method again through toggled, but the inner call finds
    // it already checked, so the recursion ends after one level.
    if (!opcoes_[std::size_t(escolha_)]->isChecked())
        opcoes_[std::size_t(escolha_)]->setChecked(true);
    for (int i = 0; i < 3; ++i) {
        edits_[std::size_t(i)]->setText(QStringLiteral("0,00"));
        // Choice 1 enables edits 0 and 1 and leaves edit 2 disabled at "0,00".
        edits_[std::size_t(i)]->setEnabled(i <= escolha_);
    }
}

void TFrmInformacaoTrajetoriaRetornoPessoalRGF::done(int resultado)
{
    // OK, the close box and Escape alike take what was typed.
    if (!gravado_) {
        // Set before the write so that a further call of done cannot store the values twice.
        gravado_ = true;
        // Disabled edits are passed too, with the "0,00" that RadioGroup1Click left in them.
        gravarTrajetoria(valoresRGF(), ctx().CompetenciaAtual, escolha_,
                         {edits_[0]->text(), edits_[1]->text(), edits_[2]->text()});
    }
    JanelaModal::done(resultado);
}

} // namespace tavrin
