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

// Forecast kind written for a code: deductions (codes beginning with 9) are
// "other deductions" (5), every other code a plain revenue (1).
int tipoLancamentoReceita(const QString& codigo);

// Throws db::DbError when a statement fails. Inside `t` when given.
void CadastrarReceitaInexistente(db::Database& banco, const QString& codigo, const QString& descricao,
                                 const QString& fonte, db::Transaction* t = nullptr);

} // namespace tavrin
