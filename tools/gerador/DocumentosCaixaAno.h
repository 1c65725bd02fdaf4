#pragma once
// What a generated cash row names as the treasury windows ask for it: the
// taxpayer or paying body of a receipt ("Contrib./Org. Rec.*"), the creditor
// an extra-budget expense pays ("Contribuinte*") and the cheque of a
// payment ("Cheque*", which the windows ask for when there is no automatic
// debit). Drawn from what the row already holds, so that they leave the
// year's draws as they were.
#include "ModeloAno.h"

#include <QString>
#include <cstdint>

namespace tavrin::db {
class Database;
class Transaction;
} // namespace tavrin::db

namespace tavrin::gerador {

// The taxpayer or paying body of a receipt of `receita` numbered `codigo`:
// the Union for its transfers (17x1, 24x1 and the FUNDEB's complement), the
// state for its own (17x2, 24x2) and the FUNDEB it keeps, the bank for the
// yields of deposits and the loans, the city itself for the contributions to
// its pension fund and its payroll's income tax, and for its taxes, fees,
// services and sales one of the year's people and firms.
QString contribuinteDaReceita(const ModeloAno& m, const QString& receita, std::int64_t codigo);

// The creditor an extra-budget expense pays on the extra-budget account
// `conta`: the INSS its withholdings, the pension fund (the institute, or the
// city when it keeps none) its contributions, the city the taxes it keeps;
// a deposit goes back to `depositante` (empty: the first of the year's
// people and firms).
QString credorDoRecolhimento(const ModeloAno& m, int conta, const QString& depositante = {});

// The cheque number (six digits) of a payment numbered `codigo`.
QString chequeDoMovimento(std::int64_t codigo);

// The texts the treasury windows write empty ('') where the generator left
// none: the debit document and complement of every row of theirs (budget and
// extra-budget receipts, extra-budget expenses, transfers, and the reversals
// that copy them), a receipt's and a transfer's document and the cheque of
// the extra-budget rows and transfers. The payment windows' rows and their
// withholdings keep theirs null, as those windows write them.
void escreverTextosDaTesouraria(db::Database& banco, db::Transaction& t);

} // namespace tavrin::gerador
