#pragma once
// Exports of the laid-out text, for the reports that offer a spreadsheet
// or a text document besides the printed page: the texts of each printed
// line become one row, left to right.
#include "report/Page.h"

namespace tavrin::report {

// Rows of texts, each row one printed line (texts sharing a baseline).
std::vector<QStringList> textRows(const Document& doc);

bool writeXlsx(const Document& doc, const QString& path, QString* error = nullptr);
bool writeRtf(const Document& doc, const QString& path, QString* error = nullptr);

} // namespace tavrin::report
