#pragma once
// The engine's own backup and restore (gbak through the services manager),
// for a consistent copy of a database that other connections may be writing:
// the backup reads one snapshot, the restore builds a fresh database file
// from it; and its validation and sweep (gfix). Works embedded (empty
// server: the engine in this process) and with a server (paths are then the
// server's).
//
//   db::copiaConsistente(ctx().ServidorBanco, pasta + "DBKVEL.FDB", temp + "DBKVEL.FDB");
#include <QString>

#include <vector>

namespace tavrin::db {

// Writes a gbak backup of `banco` into `arquivoBackup`. Throws DbError.
void backupServico(const QString& servidor, const QString& banco, const QString& arquivoBackup);
// Restores `arquivoBackup` into a new database file `banco` (which must not
// exist). Throws DbError.
void restoreServico(const QString& servidor, const QString& arquivoBackup, const QString& banco);
// The kinds of page and record the engine's validation counts apart.
enum class TipoValidacao { Banco, Registros, Blob, Dados, Indice, Ponteiros, Transacoes, Inventario };
// "páginas de dados", "páginas de índice"...: the kind as the operator reads it.
QString rotuloTipoValidacao(TipoValidacao tipo);

// What the engine's full validation of a database found, per kind: errors
// (a page or record the engine cannot read as it should) and warnings (what
// an interrupted write leaves and the engine works with: pages allocated and
// never linked, index entries of records no transaction committed). Only the
// kinds with something found, in the order of TipoValidacao.
struct ContagemValidacao {
    TipoValidacao tipo;
    qint64 erros = 0;
    qint64 avisos = 0;
};
struct ResultadoValidacao {
    std::vector<ContagemValidacao> porTipo;
    qint64 erros() const;
    qint64 avisos() const;
    // Every error counted is of `tipo` (false when there is none).
    bool errosSoDe(TipoValidacao tipo) const;
};

// The engine's full validation of `banco` (every page of every table and
// index read), which needs the file to itself and repairs nothing in it (a
// damaged page is never written back): the engine's own counts of errors
// and warnings, the ones gfix -validate -full -no_update sums up. Throws DbError (a file that does not open, or
// that stops the validation).
// A badly damaged file can bring the engine down with the process: run it
// in a process of its own (see the program tavrin-conferir-banco).
ResultadoValidacao validacaoCompleta(const QString& servidor, const QString& banco);
// The engine's sweep of `banco` (gfix -sweep): the record versions no
// transaction will read again, those of transactions that never committed
// included, are collected. Throws DbError.
void sweepServico(const QString& servidor, const QString& banco);
// A consistent copy of `banco` as a new database file `destino`, through a
// backup file beside it that is removed afterwards. Throws DbError; on
// failure no `destino` is left behind.
void copiaConsistente(const QString& servidor, const QString& banco, const QString& destino);

} // namespace tavrin::db
