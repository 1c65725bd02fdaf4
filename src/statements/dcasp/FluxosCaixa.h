#pragma once
// The DCASP Demonstração dos Fluxos de Caixa of the exercise (relatorio 5);
// VALOR01 the current exercise up to the competência, VALOR02 the whole
// previous exercise (empty, or 0 where the statement says so, when that year
// is not there). The annual-accounts file reads its rows by position, so
// their order and number are fixed:
//   "01" SEQUENCIA 1-18 operating, 19-29 investment, 30-39 financing flows,
//        40 net generation of cash, 43 and 44 opening and closing cash;
//   "03" 45-61 transfers received and granted;
//   "04" from 62 one row per function of the register, then its total;
//   "05" the four rows of interest and charges of the debt.
// Every amount is evaluated in memory over two grouped reads of each year's
// journal.
#include "statements/dcasp/DemonstracoesDCASP.h"

namespace tavrin {

std::vector<LinhaDemonstracao> GerarDemonstracaoFluxosCaixaDCASP(ContextoDemonstracao& c);

} // namespace tavrin
