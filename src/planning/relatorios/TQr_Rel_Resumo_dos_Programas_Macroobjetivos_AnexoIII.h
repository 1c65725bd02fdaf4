#pragma once
// Anexo III: the actions under each macro-objective, no amounts.
#include "planning/relatorios/LayoutPPA.h"

namespace tavrin {

inline const QString kMsgMacroobjetivoProgramaAcoes =
    QStringLiteral("**** ERRO: Relacione o PROGRAMA com o MACROOBJETIVO das seguintes AÇÕES... ****");

class TQr_Rel_Resumo_dos_Programas_Macroobjetivos_AnexoIII : public LayoutPPA {
public:
    TQr_Rel_Resumo_dos_Programas_Macroobjetivos_AnexoIII();
};

} // namespace tavrin
