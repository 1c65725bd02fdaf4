#pragma once
// Connection to a Firebird database through the Firebird client library.
//
//   Database db;
//   db.connect(Database::connectionText(ctx().ServidorBanco, caminho));
//   db.execute("update TBNOTAS set MM = :mm", {{"mm", "05"}});
//   Value total = db.value("select sum(VALOR) from TBCAIXA where RD = :rd", {{"rd", 1}});
//   db.atomically([&](Transaction& t) { ...Query q(db, &t)... });   // all or nothing
//
// The connection text is "server:path" the Firebird way: a bare path (empty
// server) opens the file embedded in this process; "localhost:path",
// "host:path" or "host/port:path" go through the server over TCP. Dialect 3,
// connection character set UTF8; transactions are read committed and wait
// on locks unless TransactionOptions say otherwise. User name and password
// default to the installation settings Banco/Usuario and Banco/Senha.
//
// What this layer offers besides plain commands (the data modules' tools):
//   - kept statements: while a transaction of the connection is open
//     (atomically, a Transaction, a ScalarReader, a dataset's apply), the
//     connection keeps its most recently used prepared statements by SQL
//     text (setStatementCacheSize, 64 by default), so a text run in a loop
//     is prepared once. They are freed when the last transaction ends, and
//     before any DDL statement or executeRaw, so they never hold a table
//     against a schema change here or on another workstation.
//   - ScalarReader (db/ScalarReader.h): many sums / single values in one
//     read-only transaction, the ConsultarValor pattern.
//   - IN lists: Query::bindList("lista", values) expands "in (:lista)" into
//     one bound marker per value; an empty list gives no row.
//   - TransactionOptions: read-only snapshot; a lock wait with a timeout,
//     after which DbError::isLockTimeout() and a clear message.
//   - Scripts in one transaction: runScript / runScriptFile / runScriptLines
//     with a Transaction& (db/Script.h).
#include "db/DbError.h"
#include "db/Value.h"

#include <QString>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace tavrin::db {

// Named parameters for ":name" markers: {{"ano", 2021}, {"valor", c}}.
using Params = std::vector<std::pair<QString, Value>>;

class Transaction;

// How a transaction sees the database and waits for locked rows.
struct TransactionOptions {
    bool readOnly = false;
    bool snapshot = false; // one consistent view for the whole transaction; else read committed
    int lockTimeout = -1;  // seconds to wait for a row locked by another transaction; -1 forever, 0 none

    static TransactionOptions readOnlySnapshot() { return {true, true, -1}; }
    static TransactionOptions readOnlyCommitted() { return {true, false, -1}; }
    static TransactionOptions waitAtMost(int seconds) { return {false, false, seconds}; }
};

class Database {
public:
    Database();
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Joins a server name and a database path: an empty server gives the bare
    // path (embedded); otherwise server + ":" + path.
    static QString connectionText(const QString& server, const QString& path);
    // The configured user (Banco/Usuario, "SYSDBA") and password
    // (Banco/Senha, "plovdinra" when unset).
    static QString defaultUser();
    static QString defaultPassword();
    // Seconds a connection waits for a server that does not answer
    // (Banco/TempoConexao, 15).
    static int connectTimeout();

    // Attaches; an empty user or password takes the configured ones. A
    // leading ':' (empty server joined the old way) is ignored. Throws DbError.
    void connect(const QString& connection, const QString& user = {}, const QString& password = {});
    // Creates the database file (dialect 3, UTF8 default character set) and
    // leaves this object connected to it. Page size 8192 or 16384.
    void create(const QString& connection, int pageSize = 8192, const QString& user = {}, const QString& password = {});
    void disconnect();
    bool connected() const;
    const QString& connection() const { return connection_; }

    // One-off command or read, each in its own short transaction (or in `t`).
    // execute() answers the number of rows affected.
    int execute(const QString& sql, const Params& params = {}, Transaction* t = nullptr);
    // The first column of the first row; a null Value when there is no row.
    Value value(const QString& sql, const Params& params = {}, Transaction* t = nullptr);
    // The next value of a generator (sequence), as gen_id(name, 1).
    std::int64_t nextValue(const QString& generator, Transaction* t = nullptr);
    // Runs one statement as is (no parameter markers; DDL, PSQL bodies) in
    // its own transaction, committed at once, or in `t`.
    void executeRaw(const QString& sql);
    void executeRaw(const QString& sql, Transaction& t);

    // Runs `block` in a new transaction: commits when it returns, rolls back
    // and rethrows when it throws.
    void atomically(const std::function<void(Transaction&)>& block, const TransactionOptions& options = {});

    // Kept statements (see the top of this file). 0 turns keeping off.
    void setStatementCacheSize(int size);
    int statementCacheSize() const;
    int cachedStatementCount() const;
    void clearStatementCache();

    struct Impl;
    Impl* impl() const { return d_.get(); }

private:
    std::unique_ptr<Impl> d_;
    QString connection_;
};

// An explicit transaction (by default read committed, read-write, waiting
// on locks). Rolled back when destroyed still active.
class Transaction {
public:
    explicit Transaction(Database& db, bool startNow = true);
    Transaction(Database& db, const TransactionOptions& options, bool startNow = true);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void start();
    void commit();
    void rollback();
    bool active() const;
    Database& database() const { return db_; }
    const TransactionOptions& options() const { return options_; }

    struct Impl;
    Impl* impl() const { return d_.get(); }

private:
    Database& db_;
    TransactionOptions options_;
    std::unique_ptr<Impl> d_;
};

} // namespace tavrin::db
