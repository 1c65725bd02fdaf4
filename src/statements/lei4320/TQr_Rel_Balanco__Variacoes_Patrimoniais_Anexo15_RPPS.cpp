/*
 * Prints the inherited two-sided page with the variation headings passed to the protected base
 * constructor; name and title are set afterwards, so they replace any set there.
 */
#include "statements/lei4320/TQr_Rel_Balanco__Variacoes_Patrimoniais_Anexo15_RPPS.h"

namespace tavrin {

TQr_Rel_Balanco__Variacoes_Patrimoniais_Anexo15_RPPS::TQr_Rel_Balanco__Variacoes_Patrimoniais_Anexo15_RPPS()
    : TQr_Rel_Balanco_Balanco_Patrimonial_Anexo14_RPPS(QStringLiteral("V A R I A Ç Õ E S   A T I V A S"),
                                                       QStringLiteral("V A R I A Ç Õ E S   P A S S I V A S"))
{
    documentName = QStringLiteral("TQr_Rel_Balanco__Variacoes_Patrimoniais_Anexo15_RPPS");
    frame.dados.tituloRelatorio = kTituloAnexo15RPPS;
}

} // namespace tavrin
