#pragma once
// The code tables of the move to the 2022 exercise: the revenue codes of the
// bank accounts' revenues (tbReceitaConta) and the funding sources of the
// bank accounts (TBTPPAGO).
#include <QString>
#include <utility>
#include <vector>

namespace tavrin {

// Old revenue code -> 2022 code, in the order the statements run.
const std::vector<std::pair<QString, QString>>& conversaoReceitas2022();

// The 2022 funding source of an old TPPAGO value; empty when it is not
// converted.
QString fonte2022(int tppagoAntigo);

} // namespace tavrin
