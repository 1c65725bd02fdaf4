#pragma once
// The read-only result grid of a query window: one row selected at a time,
// alternating colours, no editing.
//
//   tabEmpenhos = tabelaConsulta({QStringLiteral("Empenho"), ...}, "grdEmpenhos", this);
#include <QStringList>

class QTableWidget;
class QWidget;

namespace tavrin {

QTableWidget* tabelaConsulta(const QStringList& colunas, const char* nome, QWidget* pai);

} // namespace tavrin
