#pragma once
// Anexo VI: function, subfunction and programme headings over their actions, no amounts.
#include "planning/relatorios/LayoutPPA.h"

namespace tavrin {

class TQr_Rel_Funcao_Subfuncao_programa_acao_AnexoVI : public LayoutPPA {
public:
    TQr_Rel_Funcao_Subfuncao_programa_acao_AnexoVI();
};

} // namespace tavrin
