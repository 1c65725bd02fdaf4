#pragma once
// Puts this engine behind the execution screen's journal rebuild
// (escritoresContabeis().GerarLancamentosContabeis), over the year database
// `banco`; called once at program start.
#include <QString>

namespace tavrin {

// Followed by the working competência, which names no month of the year
// (month 00 holds only the opening lines).
inline const QString kMsgCompetenciaLancamentos =
    QStringLiteral("Competência inválida para gerar os Lançamentos Contábeis: ");

namespace db {
class Database;
}

void registrarLancamentosContabeis(db::Database& banco);

} // namespace tavrin
