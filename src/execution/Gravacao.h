#pragma once
// What the saves and screens of the execution share: the retry bound of a save
// that lost a sequential number or a row to another workstation, the test for
// that loss, and the date format typed on the screens and kept for the TCE
// sending date. Included by .cpp files only, so other areas keep their own names.
#include <QString>

namespace tavrin::db {
class DbError;
}

namespace tavrin {

// How often a save that lost a number or the appropriation to another
// workstation starts again before giving up.
inline constexpr int kMaxTentativas = 25;

inline const QString kFormatoData = QStringLiteral("dd/MM/yyyy");

// A unique key, an update conflict or a lock conflict: another workstation
// took the number or the row first.
bool perdeuCorrida(const db::DbError& err);

} // namespace tavrin
