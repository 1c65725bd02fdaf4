#pragma once
// The drop-down of the detail of the fonte, shared by the cash-entry forms:
// filled with the items of the exercise year (textosDetalheFonte), checked
// when an item is picked.
#include <QString>
#include <QStringList>

class QComboBox;
class QLineEdit;

namespace tavrin {

// Fills the combo for the year and checks the detail against the fonte
// typed in `fonte` when the user picks an item: the first failing check, or
// every one of them (`todas`, the opening entries).
void montarDetalheFonte(QComboBox* combo, QLineEdit* fonte, int exercicio, bool todas = false);
// Selects the item of a DETALHE_FT value (item 0 when none matches).
void selecionarDetalhe(QComboBox* combo, const QString& detalhe, int exercicio);

} // namespace tavrin
