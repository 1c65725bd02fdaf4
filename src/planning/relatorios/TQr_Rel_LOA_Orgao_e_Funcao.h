#pragma once
// Expense by organ and function (LOA Anexo IX, annual balance Anexo IX):
// each organ's heading, one line per function with its amount, the organ's
// total and the grand total. The descriptions come with the rows (DESC0
// the organ's, DESC1 the function's).
#include "planning/relatorios/AnexosOrcamentoLOA.h"

namespace tavrin {

class TQr_Rel_LOA_Orgao_e_Funcao : public AnexoOrcamentoLOA {
public:
    TQr_Rel_LOA_Orgao_e_Funcao(db::Database& banco, bool assinaturas);

protected:
    void reportStart() override;

private:
    Currency somaOrgao_, somaGeral_;
};

} // namespace tavrin
