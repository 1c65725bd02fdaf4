#pragma once
// The registries a generated year's commitments point at: procurements with
// their participants, each participant's contract and an amendment of the
// first one; public works; assets; agreements; consolidated debts with a
// month of interest each, and the loans the year receives. Built in memory before the year runs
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

// The procurements of `m` from `primeira` on, each with its participants'
// contracts (valid to the exercise's end) and the winner's amendment when
// it has one: those gravarPatrimonio writes, and those the year's plans add.
void gravarLicitacoes(const ModeloAno& m, std::size_t primeira, db::Database& banco, db::Transaction& t,
                      ResumoGeracao& r);

// The loan the year receives through the budget revenue `codigoReceita`
// (credit operations) is a debt of the year, registered as the debt window
// stores it: one per work group whose bank received it, its principal what
// that bank received net of reversals, dated by the first receipt, on the
// account the revenue's rules credit, with a month of interest on what was
// received up to the month before, from the month after the first receipt.
// The journal then books the loan once, through its revenue. After every
// receipt of the year.
void registrarEmprestimosRecebidos(const ModeloAno& m, db::Database& banco, db::Transaction& t,
                                   const QString& codigoReceita, ResumoGeracao& r);

} // namespace tavrin::gerador
