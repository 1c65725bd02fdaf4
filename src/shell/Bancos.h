#pragma once
// The program's two connections: the access database (operators, work
// units, years) and the open work unit's year database. Created at start
// and alive until the program ends.
#include "db/Database.h"

#include <QString>

namespace tavrin {

db::Database& BancoAcesso();
db::Database& BancoAno();

// Folder of the schema scripts shipped beside the program (sql/), falling
// back to the source tree's when the program runs from a build folder.
QString PastaSql();

} // namespace tavrin
