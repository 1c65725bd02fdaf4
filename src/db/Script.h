#pragma once
// Running SQL scripts against a database.
//
// runScript: a text of many statements in isql syntax: statements end with
// ';' (or the terminator set by "SET TERM x ;", for triggers and
// procedures), "--" and "/* */" comments are skipped, string literals and
// quoted names are never split. Each statement runs and is committed at
// once, so DDL is usable by the statements that follow. "COMMIT" and
// "COMMIT WORK" are accepted (nothing to do); "SET SQL DIALECT", "SET NAMES"
// and other isql-only SET commands are skipped. On error nothing further
// runs and a DbError is thrown whose message names the failing statement.
//
// runScriptLines: the reference script files: plain text, one SQL statement
// per line. Every line is sent as it is, except what Firebird cannot take
// as a statement: the line break itself (LF or CR LF), a final ';' (with
// the blanks after it) and lines holding nothing but blanks, which are
// skipped.
//
// Given a Transaction, every statement runs in it and nothing is committed:
// a failure leaves the caller to roll all of it back (Database::atomically).
// Suited to data scripts; DDL there is seen by later statements only after
// the commit. Without one, each statement is committed as it runs (as the
// upgrade steps load the line files).
#include <QString>
#include <QStringList>

namespace tavrin::db {

class Database;

// The statements of an isql-style script, in order, without terminators.
QStringList splitScript(const QString& script);

// Runs every statement; answers how many ran.
int runScript(Database& db, const QString& script);
int runScriptFile(Database& db, const QString& path);
int runScriptLines(Database& db, const QString& text);

class Transaction;
int runScript(Database& db, const QString& script, Transaction& t);
int runScriptFile(Database& db, const QString& path, Transaction& t);
int runScriptLines(Database& db, const QString& text, Transaction& t);

} // namespace tavrin::db
