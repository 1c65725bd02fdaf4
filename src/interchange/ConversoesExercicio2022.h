#pragma once
// The code tables of the move to the 2022 exercise: the revenue codes of the
// bank accounts' revenues (tbReceitaConta); the funding sources of the bank
// accounts (TBTPPAGO) convert by core/ConversaoFontes2022.
#include "core/ConversaoFontes2022.h"

#include <QString>
#include <utility>
#include <vector>

namespace tavrin {

// Old revenue code -> 2022 code, in the order the statements run.
const std::vector<std::pair<QString, QString>>& conversaoReceitas2022();

} // namespace tavrin
