#pragma once
// A row two workstations must not change at once, locked inside a
// transaction of the caller: a save that names a register row and the
// delete of that row take the same lock, so one of them waits for the other
// and then sees what it did.
//
//   db.atomically([&](Transaction& t) {
//       if (!travarLinhas(db, t, "select NUMERO from TBOBRA where NUMERO = :n with lock", {{"n", n}}))
//           ...the row is gone...
//   });
#include "db/Database.h"

namespace tavrin::db {

// Runs `selecaoComTrava` (a "select ... with lock") in `t`. A row another
// transaction holds is waited for (the transaction's own lock wait); when
// that one commits, the wait ends in an update conflict, and the select runs
// again: a read committed transaction then sees the other's change (a row
// deleted is no longer there, a row changed is locked as it now is). True
// when at least one row was locked. Throws DbError for anything else,
// a lock wait that ran out included.
bool travarLinhas(Database& banco, Transaction& t, const QString& selecaoComTrava, const Params& parametros);

} // namespace tavrin::db
