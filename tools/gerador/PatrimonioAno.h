#pragma once
// The registries a generated year's commitments point at: procurements with
// their participants, each participant's contract and an amendment of the
// first one; public works; assets; agreements; consolidated debts with a
// month of interest each. Built in memory before the year runs
// (montarPatrimonio), so that commitments can name them, and written with
// the other registries (gravarPatrimonio).
#include "GeradorAno.h"
#include "ModeloAno.h"
#include "Sorteio.h"

namespace tavrin::db {
class Database;
class Transaction;
} // namespace tavrin::db

namespace tavrin::gerador {

// Needs the órgãos and creditors of `m` in place.
void montarPatrimonio(ModeloAno& m, Sorteio& s, const ParametrosGeracao& p);

void gravarPatrimonio(const ModeloAno& m, db::Database& banco, db::Transaction& t, ResumoGeracao& r);

} // namespace tavrin::gerador
