#pragma once
// Exports of the laid-out text, for the reports that offer a spreadsheet
// or a text document besides the printed page. Every printed line becomes
// one row, and every text goes to the column of its position on the page
// (its left edge), so an empty field leaves an empty cell and the columns
// line up as they do on paper.
#include "core/Currency.h"
#include "report/Page.h"

namespace tavrin::report {

struct TextCell {
    QString text;
    // An amount: a money field, or a text written the way amounts print
    // ("1.234,56", "-0,07"). The spreadsheet gets it as a number.
    std::optional<Currency> amount;
};

struct TextTable {
    std::vector<double> columns;             // left edge of each column, mm from the sheet's corner
    std::vector<std::vector<TextCell>> rows; // one cell per column
};

TextTable textTable(const Document& doc);

// Amounts are numeric cells formatted "#,##0.00".
bool writeXlsx(const Document& doc, const QString& path, QString* error = nullptr);
// One paragraph per line, a tab stop per column.
bool writeRtf(const Document& doc, const QString& path, QString* error = nullptr);

} // namespace tavrin::report
