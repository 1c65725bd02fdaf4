#pragma once
// Puts this engine behind the execution screen's journal rebuild
// (escritoresContabeis().GerarLancamentosContabeis), over the year database
// `banco`; called once at program start.
namespace tavrin {

namespace db {
class Database;
}

void registrarLancamentosContabeis(db::Database& banco);

} // namespace tavrin
