#pragma once
// Reads a SAGRES file back as the court would, failing the test on what it
// would reject: a byte-order mark, a line not ended by CR LF, bytes not of
// the code page, a line not of the table's length, a number field that is
// not digits, an amount that is not (\d{13}|-\d{12}),\d{2}, a date that is
// neither a valid ddmmyyyy nor blanks.
#include "core/RecordLayout.h"

#include <vector>

namespace tavrin::test {

std::vector<RegistroLido> lerArquivoSagres(const QString& caminho, const RecordLayout& layout, Codificacao codificacao);

} // namespace tavrin::test
