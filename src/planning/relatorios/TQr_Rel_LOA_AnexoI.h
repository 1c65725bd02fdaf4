#pragma once
// Revenue and expense by economic category (LOA Anexo I, annual balance
// Anexo I), landscape: revenue lines at the left, expense lines at the
// right, the current and the capital halves each closed by their totals and
// the deficit or surplus that balances them, then the summary of the
// categories and reserves with the overall deficit or surplus.
#include "planning/relatorios/AnexosOrcamentoLOA.h"

#include <array>
#include <optional>

namespace tavrin {

// The closing lines of one half: line 2 (deficit at the left or surplus at
// the right, empty when balanced) and the two totals of line 3.
struct FechamentoCategoriaLOA {
    QString deficit, superavit; // captions of line 2
    std::optional<Currency> valorDeficit, valorSuperavit;
    Currency totalReceita, totalDespesa;
};
FechamentoCategoriaLOA fechamentoCategoriaLOA(bool corrente, Currency receita, Currency despesa);

class TQr_Rel_LOA_AnexoI : public AnexoOrcamentoLOA {
public:
    TQr_Rel_LOA_AnexoI(db::Database& banco, bool assinaturas);

protected:
    void reportStart() override;

private:
    void montarDetalhe();
    void montarRodapeGrupo();
    void montarResumo();
    // The amount of summary line 0-6 on the revenue or the expense side.
    QString valorResumo(int linha, bool receita) const;

    // RC, DC, RK, DK
    Currency receitaCorrente_, despesaCorrente_, receitaCapital_, despesaCapital_;
    // current, intra-budget, deduction and capital revenue; current and capital expense, RPPS and contingency reserves
    std::array<Currency, 4> receitas_{}, despesas_{};
};

} // namespace tavrin
