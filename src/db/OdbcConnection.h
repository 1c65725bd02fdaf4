#pragma once
// A connection to a database of another system through the ODBC driver
// manager (unixODBC): connected by a driver connection string, one
// transaction at a time, plain commands here and prepared statements with
// bound parameters through OdbcStatement.
//
//   OdbcConnection c;
//   c.connect(OdbcConnection::attribute("DRIVER", "FreeTDS") + OdbcConnection::attribute("SERVER", host) ...);
//   c.begin();
//   c.execute("delete from Acao");
//   OdbcStatement ins(c, "insert into Acao (codigo, descricao) values (?, ?)");
//   ins.execute({12, QStringLiteral("ESCOLA")});
//   c.commit();                                   // or rollback()
//
// Text travels as UTF-16 (the driver manager's wide calls); every failure
// throws OdbcError with the driver's SQLSTATE and message. The connection
// string (which may hold a password) is never part of an error.
#include "db/OdbcError.h"

#include <QString>

namespace tavrin::db {

class OdbcConnection {
public:
    OdbcConnection();
    ~OdbcConnection();
    OdbcConnection(const OdbcConnection&) = delete;
    OdbcConnection& operator=(const OdbcConnection&) = delete;

    // One "KEY=value;" pair of a connection string; a value holding ';',
    // '{', '}', '=' or blanks at its ends is wrapped in braces (a '}' inside
    // doubled), so a password can hold any character.
    static QString attribute(const QString& key, const QString& value);

    // Connects without any prompt; waits at most `timeoutSeconds` for the
    // server to answer.
    void connect(const QString& connectionString, int timeoutSeconds = 15);
    void disconnect();
    bool connected() const { return dbc_ != nullptr; }

    // Runs one statement without parameters or result rows.
    void execute(const QString& sql);

    // Ends autocommit until commit() or rollback().
    void begin();
    void commit();
    void rollback();
    bool inTransaction() const { return inTransaction_; }

    // The driver manager's connection handle (for OdbcStatement).
    void* handle() const { return dbc_; }

private:
    void endTransaction(bool commit);

    void* env_ = nullptr;
    void* dbc_ = nullptr;
    bool inTransaction_ = false;
};

} // namespace tavrin::db
