#pragma once
// Titles of grid columns the form gave no caption for: a label of the
// column's meaning taken from its name, so no grid shows "RAZSOC" or
// "VALOR_EMP" to the operator.
//
//   rotuloColuna("HISTORICO") == "Histórico";  rotuloColuna("VALOR_EMP") == "Valor Emp"
#include <QString>

namespace tavrin {

// The title of a column by its name: the common names of the system's
// tables, "Data …" and "Valor …" for the dated and money columns, else the
// name in title case with its underscores as spaces.
QString rotuloColuna(const QString& coluna);
// The column holds a CPF or a CNPJ (shown with its mask).
bool colunaDeDocumento(const QString& coluna);

} // namespace tavrin
