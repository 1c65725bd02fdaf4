#pragma once
// Pieces every printed voucher (guides, settlement and reversal slips,
// reservations) builds the same way.
//
//   auto linhas = copyRows(q);                                  // after q.open()
//   detail.expression(..., [this] { return payeeLine(row()); });
//   signatureLines(detail, y, page.contentWidth(), QStringLiteral("Ordenador da Despesa"));
#include "report/DbRowSources.h"
#include "report/Report.h"
#include "report/RowSource.h"

#include <memory>

namespace tavrin::db {
class Query;
} // namespace tavrin::db

namespace tavrin::report {

// The payee as a voucher prints it: "CPFCNPJ - NOME", both trimmed.
QString payeeLine(const Row& row);

// The two signature lines at the foot of a voucher: the issuing clerk's on
// the left, the one named by rightCaption on the right.
void signatureLines(Band& band, double y, double width, const QString& rightCaption);

} // namespace tavrin::report
