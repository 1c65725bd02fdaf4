#pragma once
// Reads the cells of an existing Excel workbook (.xlsx): the sheet list, the
// shared strings, and each sheet's cells as the text they hold (numbers in
// their plain decimal form, inline and shared strings as written, booleans
// as 0/1). Styles, formulas and dates as dates are not interpreted. A file
// that is not a readable workbook throws XlsxError with a clear text, before
// any cell is handed back.
//
//   Workbook wb = Workbook::open(path);
//   const Sheet& s = wb.sheet(0);
//   QString cpf = s.text(2, 1);          // row 2, column A
#include <QString>
#include <QStringList>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <utility>
#include <vector>

namespace tavrin::office {

class XlsxError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The most any one part of a workbook may unpack to. Real workbooks stay far
// below it (a full sheet of a million rows is a few hundred MB only in
// theory); a small archive that unpacks to gigabytes is refused before it can
// exhaust the machine.
inline constexpr std::uint64_t kTamanhoMaximoParte = 256ull * 1024 * 1024;
// Refusal of a part above kTamanhoMaximoParte: %1 the part, %2 the limit in MB.
inline const QString kMsgArquivoGrandeDemais =
    QStringLiteral("Planilha recusada: arquivo grande demais (a parte \"%1\" descompactada passa de %2 MB).");

// "B12" -> {row 12, column 2}; throws XlsxError on a malformed reference.
std::pair<int, int> parseCellReference(const QString& ref);
// 1 -> "A", 27 -> "AA".
QString columnLetters(int column);

class Sheet {
public:
    QString name() const { return name_; }
    // The cell's text, "" for an empty or missing cell. Rows and columns from 1.
    QString text(int row, int column) const;
    QString text(const QString& ref) const;
    // The highest row that holds any cell (0 for an empty sheet).
    int lastRow() const { return lastRow_; }

private:
    friend class Workbook;
    QString name_;
    std::map<std::pair<int, int>, QString> cells_;
    int lastRow_ = 0;
};

class Workbook {
public:
    static Workbook open(const QString& path);
    int sheetCount() const { return int(sheets_.size()); }
    QStringList sheetNames() const;
    const Sheet& sheet(int index) const; // throws XlsxError when out of range

private:
    std::vector<Sheet> sheets_;
};

} // namespace tavrin::office
