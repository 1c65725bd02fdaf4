#pragma once
// The read-only result grid of a query window: one row selected at a time,
// alternating colours, no editing; columns fitted to their contents,
// amounts to the right, CPF/CNPJ columns (by their title) masked.
//
//   tabEmpenhos = tabelaConsulta({QStringLiteral("Empenho"), ...}, "grdEmpenhos", this);
#include <QStringList>

class QTableWidget;
class QWidget;

namespace tavrin {

QTableWidget* tabelaConsulta(const QStringList& colunas, const char* nome, QWidget* pai);

} // namespace tavrin
