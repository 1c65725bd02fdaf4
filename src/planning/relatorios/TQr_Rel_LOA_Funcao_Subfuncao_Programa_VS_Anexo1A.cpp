/*
 * Passes the report name and the three amount captions to the base class, which does the rest; the
 * captions must stand in the order in which the base prints its amounts.
 */
#include "planning/relatorios/TQr_Rel_LOA_Funcao_Subfuncao_Programa_VS_Anexo1A.h"

namespace tavrin {

TQr_Rel_LOA_Funcao_Subfuncao_Programa_VS_Anexo1A::TQr_Rel_LOA_Funcao_Subfuncao_Programa_VS_Anexo1A(db::Database& banco,
                                                                                                   bool assinaturas)
    : TQr_Rel_LOA_Funcao_Subfuncao_Programa_Anexo1A(banco,
                                                    QStringLiteral("TQr_Rel_LOA_Funcao_Subfuncao_Programa_VS_Anexo1A"),
                                                    assinaturas, {"Ordinário", "Vinculado", "Especial"})
{}

} // namespace tavrin
