#pragma once
// The liquidation-reversal entries: every reversal of the month posts the
// liquidation's three budget-control pairs and the pairs of the expense
// element table its commitment meets (TabelaElementos.h), each with debit
// and credit exchanged and the reversal's full amount, so a liquidation and
// its full reversal leave every account as it was.
namespace tavrin {

struct GeracaoMes;

void gerarLancamentosEstornoLiquidacoes(GeracaoMes& g);

} // namespace tavrin
