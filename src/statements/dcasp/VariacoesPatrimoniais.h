#pragma once
// Statement 4, the Demonstração das Variações Patrimoniais: the class-4
// (aumentativas) and class-3 (diminutivas) accounts of the consolidated
// trial balances, every level of the chart, the current exercise (899)
// beside the previous one (799), each class closed by its total (the class
// row of each trial balance, kNivelClasse) and the patrimonial result
// last. It reads no journal: the scope and the periods are those the two
// trial balances were computed with.
//
// Rows carry the account in REFERENCIA2 and the closing rows the keys
// 999999990 to 999999999, so "order by tipo, referencia2, sequencia"
// prints each class in account order with the totals last.
#include "statements/dcasp/DemonstracoesDCASP.h"

#include <vector>

namespace tavrin {

// The rows of relatorio 4 (throws on any failure).
std::vector<LinhaDemonstracao> GerarVariacoesPatrimoniaisDCASP(ContextoDemonstracao& c);

} // namespace tavrin
