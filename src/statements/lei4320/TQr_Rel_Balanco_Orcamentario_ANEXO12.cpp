/*
 * Reuses the pension fund's budget print, replacing the name and title its constructor set.
 */
#include "statements/lei4320/TQr_Rel_Balanco_Orcamentario_ANEXO12.h"

namespace tavrin {

TQr_Rel_Balanco_Orcamentario_ANEXO12::TQr_Rel_Balanco_Orcamentario_ANEXO12()
{
    documentName = QStringLiteral("TQr_Rel_Balanco_Orcamentario_ANEXO12");
    frame.dados.tituloRelatorio = kTituloAnexo12;
}

} // namespace tavrin
