#pragma once
// The DCASP Balanço Patrimonial of the exercise (relatorio 3), in five
// quadros; VALOR01 the current exercise, VALOR02 the previous one:
//   "01" assets (groups 11 and 12) and "02" liabilities and net equity
//        (groups 21, 22 and 23) from the trial balance of the units chosen
//        (899, balance at the competência and opening balance), each
//        posting account followed by its managing units (898) and, for the
//        restos-a-pagar and consignation accounts, by year of inscription;
//        the result of the exercise, which the trial balance leaves out with
//        the closing lines, added to the 237110100 chain;
//   "03" financial and permanent assets and liabilities (the four lines the
//        annual-accounts file selects by REFERENCIA1 = '');
//   "04" potential acts (compensation group 81);
//   "05" financial surplus by source of funds ("FT-" lines keyed twice).
// The previous column of "03" to "05" is the previous exercise's journal
// up to its December (zero when that year is not there).
// Class 1 lines read debits less credits and class 2 lines credits less
// debits, so that the two sides balance once the result is closed.
#include "statements/dcasp/DemonstracoesDCASP.h"

namespace tavrin {

std::vector<LinhaDemonstracao> GerarBalancoPatrimonialDCASP(ContextoDemonstracao& c);

} // namespace tavrin
