#pragma once
// The save rules of the planning tables the LOA windows store: an
// appropriation (tbLOADespesas) of the year's budget law.
#include "registries/RegrasGravacao.h"

#include <vector>

namespace tavrin::regras {

// Subfunctions 601, 602, 603 and 604 take no appropriation: the LOA window
// does not offer them, and a year's opening stops on one.
const std::vector<RegraGravacao>& regrasPlanejamento();

} // namespace tavrin::regras
