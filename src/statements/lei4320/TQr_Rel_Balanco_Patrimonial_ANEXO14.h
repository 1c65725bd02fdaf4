#pragma once
// The patrimonial balance sheet of the general balance (Anexo 14):
// financial, permanent and compensated assets and liabilities, each part
// closed by "Soma", the report by the balancing lines "Passivo a
// Descoberto" / "Ativo Real Líquido" and "Total Geral       ==>".
#include "statements/lei4320/BalancoPorGrupos.h"

namespace tavrin {

inline const QString kTituloAnexo14 = QStringLiteral("BALANÇO PATRIMONIAL - ANEXO 14 - Lei 4320 de 1964");

class TQr_Rel_Balanco_Patrimonial_ANEXO14 : public BalancoPorGrupos {
public:
    TQr_Rel_Balanco_Patrimonial_ANEXO14();
};

} // namespace tavrin
