#pragma once
// Creation of year databases (DBKVEL.FDB, one per work unit and exercise
// year): one from the schema scripts at the current version, the model database
// Config/DBKVEL.FDB, and the control row TBNOTAS.
#include <QDate>
#include <QString>

namespace tavrin {

namespace db {
class Database;
class Transaction;
} // namespace db

// Control-row years of an exercise: the LOA prepared during the year is the
// next year's, inside the PPA quadrennium that holds it. A first
// installation starts instead with the budget of the exercise itself, the
// one its first appropriations belong to.
struct AnosControle {
    QString AA, ANO1PPA, ANO2PPA, ANO3PPA, ANO4PPA, ANOLOA, PERIODOLOA;
};
enum class AnoLoa { Seguinte, DoExercicio };
AnosControle AnosDoExercicio(int ano, AnoLoa loa = AnoLoa::Seguinte);

// Creates a year database at `caminho` (a connection text) with every table
// at the current schema version, its seed rows, the control row for `ano`
// and, `comReferencia`, the federal reference tables of that year (PCASP
// chart, revenue natures, fontes...: what the upgrade chain would have
// loaded). Leaves `banco` connected to it.
void CriarBancoAno(db::Database& banco, const QString& caminho, int ano, bool comReferencia = true);

// Rewrites the control row for another exercise year (competência January).
void AjustarControleAno(db::Database& banco, int ano, db::Transaction* t = nullptr, AnoLoa loa = AnoLoa::Seguinte);

// Path of the model database, created from the schema when missing.
QString GarantirBancoModelo(int anoModelo = QDate::currentDate().year());

} // namespace tavrin
