#pragma once
// Reads a SAGRES file back as the court would, failing the test on what it
// would reject: a byte-order mark, a line not ended by CR LF, bytes not of
// the code page, a line not of the table's length, a number field that is
// not digits, an amount that is not (\d{13}|-\d{12}),\d{2}, a date that is
// neither a valid ddmmyyyy nor blanks.
#include "core/Currency.h"
#include "core/RecordLayout.h"
#include "db/Database.h"

#include <vector>

namespace tavrin::test {

// The lines and amount a file should have: a query of count and sum over
// the file's selection, with the competência as :c and the unit as :ug.
struct SomaSelecao {
    int linhas = 0;
    Currency valor;
};
SomaSelecao somaSelecao(db::Database& banco, const QString& sql, const QString& competencia, const QString& unidade);

std::vector<RegistroLido> lerArquivoSagres(const QString& caminho, const RecordLayout& layout, Codificacao codificacao);

} // namespace tavrin::test
