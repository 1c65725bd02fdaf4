#pragma once
// The work rows of the LOA index statements: personnel (REL 122), education
// (124), FUNDEB (125), legislative (126), MDE (L17) and health (L18), each
// with revenue rows (TIPO "0001") and expense rows (TIPO "0002"). The
// revenue and source coding changed in 2022: the selections are tables per
// coding. The percentages are the print forms' job.
#include "planning/EmissaoLOA.h"

namespace tavrin {

namespace db {
class Database;
}

// Builds the rows of one of the six codes; any other code does nothing.
void gerarIndiceLOA(db::Database& banco, const QString& rel, const PedidoEmissaoLOA& pedido);

// The FUNDEB shares of the appropriations of function 12 from 2022 (ESPECIALIDADE 3 is the 70% share).
inline const QString kFundeb70 = QStringLiteral("FUNDEB 70%");
inline const QString kFundeb30 = QStringLiteral("FUNDEB 30%");

} // namespace tavrin
