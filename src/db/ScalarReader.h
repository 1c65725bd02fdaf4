#pragma once
// Many single values (sums, counts, existence tests) read in one read-only
// transaction, with each text prepared once by the connection: the way to
// run the sum query (ConsultarValor) hundreds of times for one report.
//
//   ScalarReader leitor(db);
//   for (...) total += leitor.sum(kSqlSomaEmpenhos, {{"mes", mes}});   // a null sum reads 0
//
// The transaction is read committed by default (each call sees what is
// committed at that moment); TransactionOptions::readOnlySnapshot() gives
// every call the same view. It ends when the reader is destroyed.
#include "db/Database.h"

namespace tavrin {
class Currency;
} // namespace tavrin

namespace tavrin::db {

class ScalarReader {
public:
    explicit ScalarReader(Database& db, const TransactionOptions& options = TransactionOptions::readOnlyCommitted());
    ScalarReader(const ScalarReader&) = delete;
    ScalarReader& operator=(const ScalarReader&) = delete;
    ~ScalarReader();

    // The first column of the first row; null when there is no row.
    Value value(const QString& sql, const Params& params = {});
    // The same as an amount: a null (or no row) gives 0.
    Currency sum(const QString& sql, const Params& params = {});
    Transaction& transaction() { return transaction_; }

private:
    Database& db_;
    Transaction transaction_;
};

} // namespace tavrin::db
