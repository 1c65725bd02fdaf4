#pragma once
// The pension fund's statement of patrimonial variations (Anexo 15): the
// variations that increase the net worth on the left and those that
// decrease it on the right, line by line as stored.
#include "statements/lei4320/TQr_Rel_Balanco_Balanco_Patrimonial_Anexo14_RPPS.h"

namespace tavrin {

inline const QString kTituloAnexo15RPPS =
    QStringLiteral("DEMONSTRAÇÃO DAS VARIAÇÕES PATRIMONIAIS DO RPPS - ANEXO 15 - ART. 104 da Lei 4320 de 1964");

class TQr_Rel_Balanco__Variacoes_Patrimoniais_Anexo15_RPPS : public TQr_Rel_Balanco_Balanco_Patrimonial_Anexo14_RPPS {
public:
    TQr_Rel_Balanco__Variacoes_Patrimoniais_Anexo15_RPPS();
};

} // namespace tavrin
