/*
 * Sets up the two-level base report with the function as outer level and the source as inner one:
 * the constructor passes labels and field names, and AnexoDoisNiveisLOA does the rest.
 */
#include "statements/orcamento/TQr_Rel_LOA_Funcao_e_Fonte.h"

namespace tavrin {

TQr_Rel_LOA_Funcao_e_Fonte::TQr_Rel_LOA_Funcao_e_Fonte(db::Database& banco, bool assinaturas)
    : AnexoDoisNiveisLOA(banco, assinaturas,
                         {QStringLiteral("TQr_Rel_LOA_Funcao_e_Fonte"), QStringLiteral("Descrição do Função/Fonte"),
                          QStringLiteral("Função:"), QStringLiteral("FUNCAO"), QStringLiteral("DESC0"),
                          QStringLiteral("Fonte:"), QStringLiteral("FONTE"), QStringLiteral("DESC1"),
                          QStringLiteral("Total da Função R$")})
{}

} // namespace tavrin
