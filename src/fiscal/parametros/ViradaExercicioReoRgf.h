#pragma once
// What the opening of a new exercise writes into the fiscal-report
// parameter row of the new year database. The caller (the year rollover)
// runs both inside its own transaction.
//
//   banco.atomically([&](db::Transaction& t) {
//       gravarPeriodosNovoExercicio(banco, 2022, t);
//       ...opening balances...
//       atualizarSaldoFinanceiroFundeb(banco, t);
//   });
#include "core/Competencia.h"

namespace tavrin {

namespace db {
class Database;
class Transaction;
} // namespace db

// The periods of a new exercise: those of its January, by the same rule as
// a change of competência (the reports read June of the new year otherwise
// until the competência is changed).
PeriodosFiscais periodosNovoExercicio(int ano);

// Writes them into the row (a row holding only them when the table is empty).
void gravarPeriodosNovoExercicio(db::Database& banco, int ano, db::Transaction& t);

// VL_SD_FIN_FUNDEB: the opening cash (tbCaixa rows RD 0, OE 0) of the bank
// accounts of the FUNDEB (TPESPECIAL 1, TIPOCONTA 1); 0,00 when there is none.
void atualizarSaldoFinanceiroFundeb(db::Database& banco, db::Transaction& t);

} // namespace tavrin
