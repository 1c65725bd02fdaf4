#pragma once
// The exception every ODBC failure becomes: the driver's five-character
// SQLSTATE, its native error code and its message text, so a caller can log
// what the server said and tell, say, a refused login (28000) from a
// constraint (23000).
#include <QString>
#include <stdexcept>

namespace tavrin::db {

class OdbcError : public std::runtime_error {
public:
    OdbcError(const QString& sqlState, int nativeError, const QString& message);

    const QString& sqlState() const { return sqlState_; }
    int nativeError() const { return nativeError_; }
    const QString& message() const { return message_; }
    // "[SQLSTATE] message", as a log line shows it.
    QString text() const;

private:
    QString sqlState_;
    int nativeError_;
    QString message_;
};

} // namespace tavrin::db
