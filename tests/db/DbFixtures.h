#pragma once
// Test helpers of the database layer: a fresh database file in a temporary
// folder, and a private Firebird server on a free loopback port.
#include "db/Database.h"

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace tavrin::test {

// An empty embedded database in a temporary folder, connected.
class TempDatabase {
public:
    TempDatabase();
    QString path() const { return dir_.path() + QStringLiteral("/teste.fdb"); }
    QString folder() const { return dir_.path(); }
    db::Database& db() { return db_; }

private:
    QTemporaryDir dir_;
    db::Database db_;
};

// A Firebird server process of our own: its own configuration, security
// database (SYSDBA with the given password), lock and temporary folders,
// listening on 127.0.0.1 at a free port. Stopped (by its pid) on
// destruction. start() answers an empty text or what went wrong.
class LocalFirebirdServer {
public:
    explicit LocalFirebirdServer(QString sysdbaPassword);
    ~LocalFirebirdServer();
    QString start();
    void stop();
    int port() const { return port_; }
    // "127.0.0.1/port:" + path
    QString connection(const QString& path) const;
    QString folder() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
    QString password_;
    int port_ = 0;
    QProcess proc_;
};

} // namespace tavrin::test
