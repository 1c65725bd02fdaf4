#pragma once
// The consolidated debts of the previous exercise's register in the current
// year. A year opened by "Habilitar Exercício Seguinte" holds them already
// (its database is a copy); a year begun by a new installation holds none,
// and the restos a pagar that name a debt refer to it by its identifier
// (ID_DIVIDA). The restos import brings each debt the current year lacks,
// with its identifier and at what it owes at the previous year's close, as
// the opening of the next exercise leaves it: the new year's journal opens
// each debt account from the register (the non-current balances leave them
// out), so every debt is brought, not only those a resto names.
#include "core/Currency.h"

#include <QString>
#include <map>
#include <set>

namespace tavrin {

namespace db {
class Database;
class Transaction;
} // namespace db

// What each debt of `banco`'s register (by ID_DIVIDA) owes at the close of
// its exercise `ano`, as that year's journal leaves its account: its
// principal less what was cancelled, less the liquidations of the
// commitments and restos a pagar that name it and settle it
// (liquidacaoAbateDivida) net of their reversals, plus its interest entries
// of expense (class 3) less those of revenue (class 4). May fall below zero;
// the caller takes zero then. In `t` when given.
std::map<int, Currency> devidoAoFimDoAno(db::Database& banco, int ano, db::Transaction* t = nullptr);

struct DividaNaoTrazida {
    QString descricao; // "Dívida Consolidada 0003 (termo 12/2019 - PARCELAMENTO INSS)"
    QString motivo;    // why it was not brought and what to register first
};

struct DividasAnoAnterior {
    std::set<int> presentes;                     // the identifiers the current year now holds
    std::map<int, DividaNaoTrazida> naoTrazidas; // by identifier
    int trazidas = 0;
};

// Brings into `atual` (in `t`) every debt of `anterior`'s register whose
// identifier the current year lacks, when its creditor, managing unit and
// PCASP account are registered there and its term (number and year) is not
// under another identifier. A debt of the same identifier already there is
// the same debt when its term is the same, and is left as it is; one of
// another term is a debt that was not brought, and a resto a pagar that
// names it is refused, never linked to the year's debt of that number.
DividasAnoAnterior trazerDividasAnoAnterior(db::Database& anterior, db::Database& atual, db::Transaction& t,
                                            int anoAnterior);

} // namespace tavrin
