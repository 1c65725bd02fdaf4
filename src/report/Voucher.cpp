/*
 * Builds the payee text and the signature block that vouchers share.
 */
#include "report/Voucher.h"

#include "db/Query.h"

namespace tavrin::report {

QString payeeLine(const Row& row)
{
    return row.text(QStringLiteral("CPFCNPJ")).trimmed() + QStringLiteral(" - ") +
           row.text(QStringLiteral("NOME")).trimmed();
}

// Both lines are 75 wide and 5 in from their edge: with width 190, the right one runs from 110 to
// 185.
void signatureLines(Band& band, double y, double width, const QString& rightCaption)
{
    band.line(5, y, 80, y);
    band.text(5, y + 1, 75, 5, QStringLiteral("Funcionário Emitente"), sans(9), Qt::AlignHCenter);
    band.line(width - 80, y, width - 5, y);
    band.text(width - 80, y + 1, 75, 5, rightCaption, sans(9), Qt::AlignHCenter);
}

} // namespace tavrin::report
