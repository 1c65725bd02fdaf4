#pragma once
// The function, subfunction and programme form by resource bond: ordinary,
// bound and special (programme "0000") columns.
#include "planning/relatorios/TQr_Rel_LOA_Funcao_Subfuncao_Programa_PA_Anexo1A.h"

namespace tavrin {

class TQr_Rel_LOA_Funcao_Subfuncao_Programa_VS_Anexo1A : public TQr_Rel_LOA_Funcao_Subfuncao_Programa_Anexo1A {
public:
    TQr_Rel_LOA_Funcao_Subfuncao_Programa_VS_Anexo1A(db::Database& banco, bool assinaturas);
};

} // namespace tavrin
