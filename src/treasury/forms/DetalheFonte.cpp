#include "treasury/forms/DetalheFonte.h"

#include "core/Interaction.h"
#include "treasury/LancamentoCaixa.h"

#include <QComboBox>
#include <QLineEdit>

namespace tavrin {

QStringList itensDetalheFonte(int exercicio)
{
    if (exercicio > 2019)
        return {QStringLiteral("0000 - Sem Detalhamento"),
                QStringLiteral("1111 - Benefícios previdenciários - Poder Executivo - Plano Previdenciário"),
                QStringLiteral("1121 - Benefícios previdenciários - Poder Legislativo - Plano Previdenciário"),
                QStringLiteral("2100 - Recursos destinados ao enfrentamento da COVID-19 no bojo da ação 21C0"),
                QStringLiteral("2111 - Benefícios previdenciários - Poder Executivo - Plano Financeiro"),
                QStringLiteral("2121 - Benefícios previdenciários - Poder Legislativo - Plano Financeiro"),
                QStringLiteral("3110 - Transferências da União decorrentes de emedas parlamentares individuais"),
                QStringLiteral("3120 - Transferências da União decorrentes de emedas parlamentares de bancada")};
    return {QStringLiteral("0000 - Sem Detalhamento "),
            QStringLiteral("0131 - Recursos vinculados ao RPPS -  Poder Executivo Municipal "),
            QStringLiteral("0231 - Recursos vinculados ao RPPS -  Poder Legislativo Municipal ")};
}

void montarDetalheFonte(QComboBox* combo, QLineEdit* fonte, int exercicio)
{
    combo->addItems(itensDetalheFonte(exercicio));
    QObject::connect(combo, &QComboBox::activated, combo, [combo, fonte, exercicio] {
        const QString m = checarDetalheFonte(exercicio, fonte->text(), combo->currentIndex());
        if (!m.isEmpty())
            ui().error(m);
    });
    QObject::connect(fonte, &QLineEdit::editingFinished, combo, [combo, fonte, exercicio] {
        if (fonte->text().isEmpty())
            return;
        const bool f410 = fonte->text() == u"410" || fonte->text() == u"420";
        combo->setCurrentIndex(f410 && exercicio > 2019 ? -1 : 0);
    });
}

void selecionarDetalhe(QComboBox* combo, const QString& detalhe, int exercicio)
{
    combo->setCurrentIndex(0);
    for (int i = 0; i < combo->count(); ++i)
        if (detalheDoItem(exercicio, i) == detalhe.trimmed())
            combo->setCurrentIndex(i);
}

} // namespace tavrin
