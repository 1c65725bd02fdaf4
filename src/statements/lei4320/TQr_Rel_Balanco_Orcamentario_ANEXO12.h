#pragma once
// The budget balance sheet of the general balance (Anexo 12): the pension
// fund's print with one expense line per kind of credit, every one of them
// entering the expense sums.
#include "statements/lei4320/TQr_Rel_Balanco_Orcamentario_ANEXO12RPPS.h"

namespace tavrin {

inline const QString kTituloAnexo12 = QStringLiteral("BALANÇO ORÇAMENTÁRIO - ANEXO 12 - Lei 4320 de 1964");

class TQr_Rel_Balanco_Orcamentario_ANEXO12 : public TQr_Rel_Balanco_Orcamentario_ANEXO12RPPS {
public:
    TQr_Rel_Balanco_Orcamentario_ANEXO12();

protected:
    bool somaDespesa(const report::Row&) const override { return true; }
};

} // namespace tavrin
