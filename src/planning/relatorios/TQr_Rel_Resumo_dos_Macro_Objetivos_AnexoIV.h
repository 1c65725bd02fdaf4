#pragma once
// Anexo IV: one line per macro-objective and the total.
#include "planning/relatorios/LayoutPPA.h"

namespace tavrin {

inline const QString kMsgMacroobjetivoProgramas =
    QStringLiteral("**** ERRO: Relacione os PROGRAMAS com os MACROOBJETIVOS ... ****");

class TQr_Rel_Resumo_dos_Macro_Objetivos_AnexoIV : public LayoutPPA {
public:
    TQr_Rel_Resumo_dos_Macro_Objetivos_AnexoIV();

protected:
    void reportStart() override { total_ = {}; }

private:
    Valores total_{};
};

} // namespace tavrin
