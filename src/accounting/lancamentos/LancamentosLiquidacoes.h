#pragma once
// The liquidation entries: every liquidation of the month posts three
// budget-control pairs, then the pairs of the expense element table that its
// commitment meets (TabelaElementos.h), each line with the liquidation's
// full amount.
namespace tavrin {

struct GeracaoMes;

void gerarLancamentosLiquidacoes(GeracaoMes& g);

} // namespace tavrin
