#pragma once
// Brings the MSC columns of the journal into line with the year's template
// before an MSC file is made: on the lines of every account the template
// lists, the complementary items its tags (read up to the first empty IC) do
// not mark become NULL; the template tag CO (CF in older templates) marks
// the complement, MSC_CO and MSC_CF together. Lines of 211110201 also lose
// what the template of 211110101 does not mark, while 211110101 has lines.
// Then a permanent line (MSC_FP "2") or one without source loses the source
// and its complement, and empty DC and ES become NULL. Accounts the template
// does not list keep their columns.
//
// Two set-based statements (not one per account: a year's journal has
// thousands of accounts over a million lines), in one transaction: a
// failure leaves the journal as it was and throws db::DbError.
#include "accounting/msc/ArquivoMSC.h"

namespace tavrin {

namespace db {
class Database;
}

void validarInformacoesComplementaresMSC(db::Database& banco, int ano, const ProgressoArquivo& progresso = {});

} // namespace tavrin
