#pragma once
// The drop-down of the detail of the fonte, shared by the cash-entry forms:
// its items for the exercise year and its check on leaving it.
#include <QString>
#include <QStringList>

class QComboBox;
class QLineEdit;

namespace tavrin {

QStringList itensDetalheFonte(int exercicio);
// Fills the combo for the year and checks the detail against the fonte
// typed in `fonte` when the user picks an item.
void montarDetalheFonte(QComboBox* combo, QLineEdit* fonte, int exercicio);
// Selects the item of a DETALHE_FT value (item 0 when none matches).
void selecionarDetalhe(QComboBox* combo, const QString& detalhe, int exercicio);

} // namespace tavrin
