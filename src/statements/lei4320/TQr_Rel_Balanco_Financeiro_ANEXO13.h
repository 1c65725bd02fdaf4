#pragma once
// The pension fund's financial balance sheet (Anexo 13): budget,
// extra-budget, transfer and cash groups, receipts on the left and payments
// on the right, each group closed by "Soma" and the report by "Total".
#include "statements/lei4320/BalancoPorGrupos.h"

namespace tavrin {

inline const QString kTituloAnexo13RPPS =
    QStringLiteral("BALANÇO FINANCEIRO DO RPPS - ANEXO 13 - ART. 103 da Lei 4320 de 1964");

class TQr_Rel_Balanco_Financeiro_ANEXO13 : public BalancoPorGrupos {
public:
    TQr_Rel_Balanco_Financeiro_ANEXO13();
};

} // namespace tavrin
