#pragma once
// The expense by function and source of the annual balance: each function's
// heading, one line per source with its committed amount, the function's
// total and the grand total, then the signature block when asked.
#include "planning/relatorios/AnexosOrcamentoLOA.h"

namespace tavrin {

inline const QString kTituloDespesaFuncaoFonte = QStringLiteral("DEMONSTRATIVO DA DESPESA POR FUNÇÃO E FONTE");

class TQr_Rel_LOA_Funcao_e_Fonte : public AnexoOrcamentoLOA {
public:
    TQr_Rel_LOA_Funcao_e_Fonte(db::Database& banco, bool assinaturas);

protected:
    void reportStart() override;

private:
    Currency somaFuncao_, somaGeral_;
};

} // namespace tavrin
