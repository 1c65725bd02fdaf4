#pragma once
// The save rules of the treasury's tables: the cash rows (receipts, payments,
// withholdings, transfers) and what the treasury windows store with them.
#include "registries/RegrasGravacao.h"

namespace tavrin::regras {

const std::vector<RegraGravacao>& regrasTesouraria();

} // namespace tavrin::regras
