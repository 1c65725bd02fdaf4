/*
 * Fills the detail combo and links it to the fonte edit in both directions: picking an item shows
 * the failed checks without undoing the choice, and leaving the edit resets the item. The checks
 * hang on activated, which only user action emits, so setting the index from code does not run
 * them.
 */
#include "treasury/forms/DetalheFonte.h"

#include "core/Interaction.h"
#include "treasury/LancamentoCaixa.h"

#include <QComboBox>
#include <QLineEdit>

namespace tavrin {

void montarDetalheFonte(QComboBox* combo, QLineEdit* fonte, int exercicio, bool todas)
{
    combo->addItems(textosDetalheFonte(exercicio));
    QObject::connect(combo, &QComboBox::activated, combo, [combo, fonte, exercicio, todas] {
        QStringList erros = checarDetalheFonteTodas(exercicio, fonte->text(), combo->currentIndex());
        if (!todas && erros.size() > 1)
            erros = erros.mid(0, 1);
        for (const QString& m : erros)
            ui().error(m);
    });
    QObject::connect(fonte, &QLineEdit::editingFinished, combo, [combo, fonte, exercicio] {
        if (fonte->text().isEmpty())
            return;
        // For 410 in 2020 nothing stays selected; in 2019, or for another fonte, item 0 is chosen.
        const bool f410 = fonte->text() == u"410" || fonte->text() == u"420";
        combo->setCurrentIndex(f410 && exercicio > 2019 ? -1 : 0);
    });
}

void selecionarDetalhe(QComboBox* combo, const QString& detalhe, int exercicio)
{
    // Set first, so it remains when no item matches.
    combo->setCurrentIndex(0);
    for (int i = 0; i < combo->count(); ++i)
        if (detalheDoItem(exercicio, i) == detalhe.trimmed())
            combo->setCurrentIndex(i);
}

} // namespace tavrin
