// The table of entry generators, in the order the journal is built each
// month. A generator of a later kind of entry is one more line here, at its
// place: the budget opening (January) and the restos-a-pagar inscriptions,
// credits and restos-a-pagar cancellations come before the commitments; the
// liquidation reversals, payments, extra-budget movements, transfers,
// revenue, closing and debt interest after the liquidations; the year-end
// inscription and result closing last.
#include "accounting/lancamentos/GeracaoLancamentos.h"
#include "accounting/lancamentos/LancamentosEmpenhos.h"
#include "accounting/lancamentos/LancamentosLiquidacoes.h"

namespace tavrin {

const std::vector<GeradorLancamentos>& geradoresLancamentos()
{
    using M = GeradorLancamentos::Meses;
    static const std::vector<GeradorLancamentos> geradores{
        {QStringLiteral("GerarLancamentosEmpenhos"), QStringLiteral("   * Lançamentos dos EMPENHOS "), M::Todos, false,
         gerarLancamentosEmpenhos},
        {QStringLiteral("GerarLancamentosAnulacaoEmpenhos"),
         QStringLiteral("   * Lançamentos das ANULAÇÃO DOS EMPENHOS "), M::Todos, false,
         gerarLancamentosAnulacaoEmpenhos},
        {QStringLiteral("GerarLancamentosLiquidacoes"),
         QStringLiteral("   * Lançamentos das LIQUIDAÇÕES DOS EMPENHOS "), M::Todos, false,
         gerarLancamentosLiquidacoes},
    };
    return geradores;
}

} // namespace tavrin
