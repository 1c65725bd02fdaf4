#pragma once
// What the database's own catalog says of a table's columns: the one read
// of RDB$RELATION_FIELDS and RDB$FIELDS for every caller that must know
// which columns a table stores (to write them, to carry them over, to check
// a value fits before it is written).
//
//   for (const db::ColunaTabela& c : db::colunasTabela(banco, "TBEMPENHO", &t))
//       if (!c.calculada) ...
#include <QString>
#include <vector>

namespace tavrin::db {

class Database;
class Transaction;

struct ColunaTabela {
    QString nome;           // as the catalog holds it (upper case), without the padding
    int tipo = 0;           // the catalog's type code (RDB$FIELD_TYPE: 7 smallint, 8 integer, 16 bigint,
                            // 14 char, 37 varchar, 12 date, 13 time, 35 timestamp, 261 blob, ...)
    bool calculada = false; // computed (COMPUTED BY): read back, never written nor matched
    int precisao = 0;       // digits of a numeric column with decimal places; 0 for any other
    int escala = 0;         // those places (the catalog stores them negative); 0 for any other
};

// The columns of `tabela` (its name as the catalog holds it) in their
// order; empty when no table or view has that name. In `t` when given,
// else in a transaction of its own.
std::vector<ColunaTabela> colunasTabela(Database& banco, const QString& tabela, Transaction* t = nullptr);

} // namespace tavrin::db
