#pragma once
// The year databases of the tests, each made once and copied: a new year with
// its federal reference tables, and the generator's year written on one.
//
// ctest runs every test in a process of its own, so a suite's SetUpTestSuite
// runs once per test: what it builds is kept where the next process finds it.
#include "GeradorAno.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace tavrin::db {
class Database;
}

namespace tavrin::test {

// A year database of `ano` with that year's federal reference tables (the
// PCASP chart the journal check reads, the MSC template...) at `caminho`,
// connected to `banco`: a copy of a model built once per year, schema and
// reference scripts, which every test process of the suites shares.
void abrirCopiaBancoComReferencia(db::Database& banco, const QString& caminho, int ano = 2021);

// The database `escrever` writes at `caminho` (connected to `banco`, which it
// leaves connected there), made once per build of the test program, day and
// `chave`, kept in the build folder and copied at `caminho` afterwards;
// processes asking at once wait for the first. `chave` names every input of
// `escrever` besides the program's own code and the schema and reference
// scripts, which the kept copy also answers to. `anexos` names the files
// `escrever` also writes beside the database (`caminho` followed by each
// suffix), kept and copied with it.
void abrirBancoGuardado(db::Database& banco, const QString& caminho, const QString& chave,
                        const std::function<void()>& escrever, const QStringList& anexos = {});

// The year gerarAno(p) writes on a new year database of p.ano with its
// reference tables, at `caminho` and connected to `banco`, through
// abrirBancoGuardado: one generation per test program and parameters.
void abrirAnoGerado(db::Database& banco, const QString& caminho, const gerador::ParametrosGeracao& p);

} // namespace tavrin::test
