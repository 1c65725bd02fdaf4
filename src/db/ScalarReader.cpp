/*
 * Answers single values through one transaction, which all calls share and the destructor commits.
 */
#include "db/ScalarReader.h"

#include "core/Currency.h"
#include "db/Query.h"

namespace tavrin::db {

ScalarReader::ScalarReader(Database& db, const TransactionOptions& options) : db_(db), transaction_(db, options)
{}

ScalarReader::~ScalarReader()
{
    // A destructor must not throw, so a failed commit ends here unreported.
    try {
        transaction_.commit();
    } catch (...) {}
}

Value ScalarReader::value(const QString& sql, const Params& params)
{
    return db_.value(sql, params, &transaction_);
}

Currency ScalarReader::sum(const QString& sql, const Params& params)
{
    return value(sql, params).asCurrency();
}

} // namespace tavrin::db
