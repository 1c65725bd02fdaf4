#pragma once
// Makes sure a revenue code collected by a revenue account exists in the
// revenue table of the version in use and among the managing unit's LOA
// forecasts, creating whatever is missing with neutral values. Called after
// a revenue account is written (chart of accounts, imports).
//
//   CadastrarReceitaInexistente(banco, conta.NREC, conta.DESCRICAO, "001", &t);
#include <QString>

namespace tavrin {

namespace db {
class Database;
class Transaction;
} // namespace db

// The STN nature a revenue account's code classifies its receipts under:
// the code's own in revenue version `versao` (the structure the receipts
// and the journal read); when that version lacks the code, the nature the
// same code has in another version of the table, else the code's first
// eight digits (digits 2 to 10 of a deduction, which begins with 9) when
// the national list has them as an analytic nature. Empty when the code has
// none: its receipts could not be placed in the journal.
QString naturezaStnDaReceita(db::Database& banco, const QString& codigo, int versao, db::Transaction* t = nullptr);

// The refusal of a revenue account whose code has no STN nature in the
// version in use: names the code and where to tie it.
QString msgReceitaSemNaturezaStn(const QString& codigo, int versao);

// Forecast kind written for a code: deductions (codes beginning with 9) are
// "other deductions" (5), every other code a plain revenue (1).
int tipoLancamentoReceita(const QString& codigo);

// A code created in the version in use takes its STN nature
// (naturezaStnDaReceita), so the journal can place its receipts, and the
// nature's name as its description (`descricao`, the account's own text,
// only for a code without a nature).
// Throws db::DbError when a statement fails. Inside `t` when given.
void CadastrarReceitaInexistente(db::Database& banco, const QString& codigo, const QString& descricao,
                                 const QString& fonte, db::Transaction* t = nullptr);

} // namespace tavrin
