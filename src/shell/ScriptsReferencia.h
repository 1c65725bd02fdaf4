#pragma once
// The federal reference tables of a year database (PCASP chart, revenue
// natures, fontes, functions and subfunctions, expense natures and
// sub-elements, MSC templates, LDO annex lines, PCASP groups, kinds of fiscal
// document),
// shipped as one-statement-per-line script files beside the program. The
// upgrade steps reload them as the versions pass; a year database created
// at the current version gets at once what that chain would have left in
// it for its exercise year.
//
//     CarregarScriptsReferencia(banco, 2021);   // every file, in chain order
#include <QString>
#include <QStringList>

namespace tavrin {

namespace db {
class Database;
class Transaction;
} // namespace db

// When a file is loaded into a new year database: the plain inserts go into
// empty tables before the keys and the seed rows; the fills that add only
// what is missing ("where not exists") go after the seed rows.
enum class FaseReferencia { AntesDasChaves, DepoisDosDados };

struct ScriptReferencia {
    QString arquivo;
    FaseReferencia fase;
};

// The files the upgrade chain leaves loaded in a year database of `ano`, in
// the order it loads them (a later edition of a table replaces the earlier).
QList<ScriptReferencia> ScriptsReferenciaDoAno(int ano);

// Folder of the reference files: the program folder when they are there,
// else the folder of the executable, else the source tree's (a build run).
QString PastaScriptsReferencia();

// Loads the files of `ano` (of one phase, or all) into `banco`, in one
// transaction: a failure leaves none of their rows. Throws db::DbError
// naming the file and line that failed.
void CarregarScriptsReferencia(db::Database& banco, int ano);
void CarregarScriptsReferencia(db::Database& banco, int ano, FaseReferencia fase);

} // namespace tavrin
