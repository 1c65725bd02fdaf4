#pragma once
// The save rules of the expense's documents: who a payroll commitment is owed
// to, the national sub-element and the appropriation's balance a commitment
// (and a resto) carries, the payroll group, document type and invoice a
// liquidation (and a restos liquidation) names, and the year of the restos
// account a restos payment is booked on.
#include "registries/RegrasGravacao.h"

namespace tavrin::regras {

const std::vector<RegraGravacao>& regrasDocumentosDespesa();

// A national sub-element refused for the nature (6 digits): not two digits,
// or not one the nature offers when the year lists any for it. The
// commitment's save asks the same.
bool subelementoStnRecusado(db::Database& banco, const QString& natureza, const QString& stn,
                            db::Transaction* t = nullptr);

} // namespace tavrin::regras
