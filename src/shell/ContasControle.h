#pragma once
// The control accounts of the monthly update ("Atualizar"): the entity's
// accounts (tbPContas) it books the budget's forecast, credits and
// commitments on, found by NREC (the forecast by revenue category, its
// counterpart, the credit kinds, the commitments by expense category) and by
// FUNCAO (the commitments by função). The installation's year database gets
// them with its first unit, so that the first month's update finds them all.
//
//   banco.atomically([&](db::Transaction& t) { criarContasControle(banco, t, 2021, cpf); });
#include <QString>

namespace tavrin::db {
class Database;
class Transaction;
} // namespace tavrin::db

namespace tavrin {

struct ContaControle {
    const char* nrec;
    const char* descricao;
    const char* pcasp; // the PCASP account it is filed on
};
// The fixed ones, found by their NREC.
extern const ContaControle kContasControleFixas[10];

// Whether `nrec` is the NREC of one of these accounts (a revenue category's
// forecast, a fixed one, an expense category's): a key of the monthly update,
// not a revenue code of the revenue tables.
bool nrecContaControle(const QString& nrec);

// Adds every control account the year lacks (by NREC, by FUNCAO for each
// função of TBFUNCAO), each on its PCASP account when the year's chart has
// it open for entries, numbered from 800 (900 those of the funções) on the
// first free codes; those the year holds stay as they are.
void criarContasControle(db::Database& banco, db::Transaction& t, int ano, const QString& operador);

} // namespace tavrin
