#pragma once
// What the printed documents (commitment, annulment and liquidation notes,
// treasury guides) share: one record per page, and the texts every one of
// them formats the same way.
#include "report/Report.h"

#include <QDate>
#include <QString>

namespace tavrin {

// Each row of the report begins a page of its own; the page header and the
// column header of that page read the row.
void umRegistroPorPagina(report::Report& r);

// The creditor's number with its caption: "C.P.F" 123.456.789-09 for
// TIPOCREDOR "1" (the CPF stored right-aligned in fourteen characters),
// otherwise "C.N.P.J" dd.ddd.ddd/dddd-dd.
struct DocumentoImpresso {
    QString legenda;
    QString numero;
};
DocumentoImpresso documentoImpresso(const QString& cpfcnpj, const QString& tipoCredor);

// "5 de Março de 2021".
QString dataPorExtenso(const QDate& d);

} // namespace tavrin
