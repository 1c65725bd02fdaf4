#pragma once
// Shared by the ODBC classes: turning a failed call into an OdbcError with
// the driver's first diagnostic record (further records joined to the text).
#include <QString>

namespace tavrin::db::odbc {

// True for SQL_SUCCESS and SQL_SUCCESS_WITH_INFO.
bool ok(short rc);
// Throws OdbcError from the diagnostics of `handle` (a handle of
// `handleType`); `fallback` is the text when the driver gave none.
[[noreturn]] void fail(short handleType, void* handle, const QString& fallback);
// Checks `rc` and fails through `handle` when it is no success.
void check(short rc, short handleType, void* handle, const QString& fallback);

} // namespace tavrin::db::odbc
