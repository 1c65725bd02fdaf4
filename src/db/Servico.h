#pragma once
// The engine's own backup and restore (gbak through the services manager),
// for a consistent copy of a database that other connections may be writing:
// the backup reads one snapshot, the restore builds a fresh database file
// from it. Works embedded (empty server: the engine in this process) and with
// a server (paths are then the server's).
//
//   db::copiaConsistente(ctx().ServidorBanco, pasta + "DBKVEL.FDB", temp + "DBKVEL.FDB");
#include <QString>
#include <QStringList>

namespace tavrin::db {

// Writes a gbak backup of `banco` into `arquivoBackup`. Throws DbError.
void backupServico(const QString& servidor, const QString& banco, const QString& arquivoBackup);
// Restores `arquivoBackup` into a new database file `banco` (which must not
// exist). Throws DbError.
void restoreServico(const QString& servidor, const QString& arquivoBackup, const QString& banco);
// The engine's full validation of `banco` (every page of every table and
// index read), which needs the file to itself. The lines the engine reported:
// none when the file is sound. Throws DbError (a file that does not open).
// A badly damaged file can bring the engine down with the process: run it
// in a process of its own (see the program tavrin-conferir-banco).
QStringList validacaoCompleta(const QString& servidor, const QString& banco);
// A consistent copy of `banco` as a new database file `destino`, through a
// backup file beside it that is removed afterwards. Throws DbError; on
// failure no `destino` is left behind.
void copiaConsistente(const QString& servidor, const QString& banco, const QString& destino);

} // namespace tavrin::db
