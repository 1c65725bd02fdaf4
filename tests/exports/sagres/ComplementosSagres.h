#pragma once
// The generated year of the position tables: a copy of its own of the
// generated year (AnoGeradoSagres.h), with what the small generated year
// never makes but a record of the capture needs (a bank reconciliation, a
// cancelled or reversed restos, the next year's proposal...), each entered
// through the program's own saving functions, as the windows enter them.
// Made once per process; no other test sees it.
#include "db/Database.h"

namespace tavrin::test {

db::Database& anoPosicoesSagres(int ano);

// What each family of records adds to the year `ano` (2018 or 2021).
void complementarRestosETransferencias(db::Database& banco, int ano);
void complementarDiarioEProposta(db::Database& banco, int ano);

} // namespace tavrin::test
