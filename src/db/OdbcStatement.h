#pragma once
// A prepared statement on an OdbcConnection, executed as often as needed
// with "?" markers bound to values in order:
//
//   OdbcStatement s(c, "select nome from Ente where id = ?");
//   s.execute({1});
//   while (s.next()) log(s.value(0).asString());
//
// Values bind by their type: integers as BIGINT, money (Currency) as exact
// decimal text with four places, text as wide characters, dates as dates,
// a null as a typed null. Result columns read back as text (or null): the
// caller converts, so an amount stays exact (Currency::parse).
#include "db/OdbcConnection.h"
#include "db/Value.h"

#include <QString>
#include <vector>

namespace tavrin::db {

class OdbcStatement {
public:
    OdbcStatement(OdbcConnection& connection, const QString& sql);
    ~OdbcStatement();
    OdbcStatement(const OdbcStatement&) = delete;
    OdbcStatement& operator=(const OdbcStatement&) = delete;

    // Runs with `params` bound to the markers in order; answers the rows
    // affected (-1 when the driver does not tell).
    long execute(const std::vector<Value>& params = {});
    // Fetches the next result row; false at the end.
    bool next();
    int columnCount() const { return static_cast<int>(row_.size()); }
    // Column of the current row (0-based): text, or null.
    const Value& value(int column) const { return row_.at(static_cast<std::size_t>(column)); }

private:
    void* stmt_ = nullptr;
    QString sql_;
    std::vector<Value> row_;
    int columns_ = 0;
};

} // namespace tavrin::db
