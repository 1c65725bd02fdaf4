#pragma once
// The funding sources of the 2022 table that the older ones convert to: the
// opening of 2022 converts the bank accounts' sources with it, the budget
// carried into 2022 its appropriations' and forecasts' sources, and a resto a
// pagar carried into 2022 keeps its older source, paid from a bank account
// that now holds the converted one.
#include <QString>

namespace tavrin {

// The 2022 funding source of an old TPPAGO value; empty when it is not
// converted.
QString fonte2022(int tppagoAntigo);

} // namespace tavrin
