#pragma once
// Who is told each statement a connection runs: a benchmark's floor reads
// the same statements through the bare client.
//
//   std::vector<QString> sent;
//   db::setStatementObserver(banco, [&](const QString& text, const auto&) { sent.push_back(text); });
#include "db/Value.h"

#include <QString>
#include <functional>
#include <vector>

namespace tavrin::db {

class Database;

// The text as sent to the server (":name" markers as '?') and its values in
// marker order.
using StatementObserver = std::function<void(const QString& text, const std::vector<Value>& values)>;

// Every query of `db` from now on tells `observer`; an empty one tells nobody.
void setStatementObserver(Database& db, StatementObserver observer);

} // namespace tavrin::db
