#pragma once
// Races between workstations: the test holds a lock on one connection and
// needs to know that another workstation has reached it and waits, before
// letting go. A fixed pause would only guess that; these read what the
// engine itself says the other connections are doing.
#include "db/Database.h"

#include <QString>

namespace tavrin::test {

// Waits until `contagem` (a select of one count, usually over the engine's
// monitoring tables) reaches `quantas`, read on the observer's connection,
// each read in a transaction of its own (a fresh snapshot of the monitoring
// tables). True when seen within a minute; the caller asserts it, so a wait
// that never happened fails.
bool esperarNoBanco(db::Database& observador, const QString& contagem, const db::Params& parametros = {},
                    int quantas = 1);

// Waits until attachments other than the observer's own are running
// `quantas` statements whose text contains `trecho` (the one that waits on
// the lock the test holds).
bool esperarOutraConexao(db::Database& observador, const QString& trecho, int quantas = 1);

// The lock of the one control row (TBNOTAS) that the cash numbering and the
// saves serialized with it take first: where a second workstation waits.
inline const QString kTravaLinhaControle = QStringLiteral("TBNOTAS with lock");

} // namespace tavrin::test
