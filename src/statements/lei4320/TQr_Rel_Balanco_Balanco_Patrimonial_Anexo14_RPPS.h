#pragma once
// The pension fund's patrimonial balance sheet (Anexo 14): each stored line
// with its asset caption and amount on the left and its liability caption
// and amount on the right; subtotals and totals are lines of their own
// (A4 landscape, annual accounts frame).
#include "report/PageFrame.h"

namespace tavrin {

inline const QString kTituloAnexo14RPPS =
    QStringLiteral("BALANÇO PATRIMONIAL DO RPPS - ANEXO 14 - ART. 105 da Lei 4320 de 1964");

class TQr_Rel_Balanco_Balanco_Patrimonial_Anexo14_RPPS : public report::FramedReport {
public:
    TQr_Rel_Balanco_Balanco_Patrimonial_Anexo14_RPPS();

protected:
    // The same page under other headings over the two halves.
    TQr_Rel_Balanco_Balanco_Patrimonial_Anexo14_RPPS(const QString& esquerda, const QString& direita);
};

} // namespace tavrin
