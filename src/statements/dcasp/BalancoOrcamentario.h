#pragma once
// The Balanço Orçamentário of the exercise (relatorio 1): 69 lines in four
// quadros, up to the competência, for the managing units of the run:
//   "01" revenue: forecast (VALOR02, VALOR04), realised (VALOR05), balance
//        (VALOR06 = realised - updated forecast), with the refinancing credit
//        operations, the déficit line and the previous years' balances used
//        for additional credits;
//   "02" expense: initial and updated dotation, committed, liquidated, paid,
//        dotation balance (VALOR06 = updated - committed), with the
//        refinancing block (always zero), the superávit line and the RPPS
//        reserve;
//   "03" / "04" restos a pagar não processados / processados.
// The difference between the realised revenue and the committed expense
// (with refinancing) goes to exactly one of "DEF VI" and "SUP XIV", or to
// neither when they are equal, so that TOTAL VII and TOTAL XV balance.
// Every amount comes from one grouped read of the year's journal.
#include "statements/dcasp/DemonstracoesDCASP.h"

namespace tavrin {

std::vector<LinhaDemonstracao> GerarBalancoOrcamentarioDCASP(ContextoDemonstracao& c);

} // namespace tavrin
