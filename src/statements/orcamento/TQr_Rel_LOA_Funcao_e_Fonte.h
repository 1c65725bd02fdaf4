#pragma once
// The expense by function and source of the annual balance: each function's
// heading, one line per source with its committed amount, the function's
// total and the grand total, then the signature block when asked.
#include "planning/relatorios/TQr_Rel_LOA_Orgao_e_Funcao.h"

namespace tavrin {

inline const QString kTituloDespesaFuncaoFonte = QStringLiteral("DEMONSTRATIVO DA DESPESA POR FUNÇÃO E FONTE");

class TQr_Rel_LOA_Funcao_e_Fonte : public AnexoDoisNiveisLOA {
public:
    TQr_Rel_LOA_Funcao_e_Fonte(db::Database& banco, bool assinaturas);
};

} // namespace tavrin
