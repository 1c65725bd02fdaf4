#pragma once
// Reads the cells of an existing Excel workbook (.xlsx): the sheet list, the
// shared strings, and each sheet's cells as the text they hold (numbers in
// their plain decimal form, inline and shared strings as written, booleans
// as 0/1), with the text of a cell's formula. Styles, formulas' meaning and
// dates as dates are not interpreted. A file
// that is not a readable workbook throws XlsxError with a clear text, before
// any cell is handed back.
//
// The whole workbook is read against one budget: the bytes all its parts
// unpack to and the values it keeps (cells and shared strings). Each part is
// read once whatever names it, but every sheet that names a part counts it
// again, so a small archive cannot grow into a large workbook by naming one
// sheet many times. The XML is read as a stream and never held whole; cells
// are kept as small values in rows order (a shared string by its index).
//
//   Workbook wb = Workbook::open(path);
//   const Sheet& s = wb.sheet(0);
//   QString cpf = s.text(2, 1);          // row 2, column A
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

namespace tavrin::office {

class XlsxError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The most all the parts of one workbook may unpack to, together, and the
// most values (cells and shared strings) it may keep. Real workbooks stay far
// below both; a small archive that unpacks past them is refused before it can
// take the machine.
inline constexpr std::uint64_t kOrcamentoBytesPlanilha = 64ull * 1024 * 1024;
inline constexpr std::uint64_t kOrcamentoCelulasPlanilha = 2'000'000;
// The deepest a part may nest its elements, and the most the XML parser may
// hold while it reads one part. Real workbooks nest a handful of levels and
// the parser holds a few of its reading pieces; a small part nested millions
// deep would have it hold gigabytes before the end tells it is malformed.
inline constexpr int kProfundidadeMaximaPlanilha = 256;
inline constexpr std::uint64_t kMemoriaAnalisadorPlanilha = 16ull * 1024 * 1024;
// Refusal of a workbook past its budget: %1 the file, %2 what passed it.
inline const QString kMsgPlanilhaGrandeDemais = QStringLiteral("Planilha %1 recusada: arquivo grande demais (%2).");
// Refusal of a part nested past kProfundidadeMaximaPlanilha: a small file can
// do it, so the message names the nesting, not the size.
inline const QString kMsgPlanilhaAninhadaDemais =
    QStringLiteral("Planilha %1 recusada: elementos aninhados além do que uma planilha usa (%2).");

// What reading one workbook took, filled whether it was read or refused.
struct UsoPlanilha {
    std::uint64_t bytes = 0;       // unpacked bytes counted against the budget
    std::uint64_t celulas = 0;     // values counted against the budget
    std::uint64_t memoriaPico = 0; // the most the reader held at once, in bytes
};

// The last row and column a worksheet has (XFD1048576): a reference or a row
// number past them is refused, so a caller that walks the rows up to
// lastRow() never walks more than a real sheet holds.
inline constexpr int kUltimaLinhaPlanilha = 1048576;
inline constexpr int kUltimaColunaPlanilha = 16384;

// "B12" -> {row 12, column 2}; throws XlsxError on a malformed reference or
// one past the last row or column.
std::pair<int, int> parseCellReference(const QString& ref);
// 1 -> "A", 27 -> "AA".
QString columnLetters(int column);

namespace detalhe {
struct DadosFolha;
class Textos;
} // namespace detalhe

class Sheet {
public:
    QString name() const { return name_; }
    // The cell's text, "" for an empty or missing cell. Rows and columns from 1.
    QString text(int row, int column) const;
    QString text(const QString& ref) const;
    // The cell's formula as Excel shows it ("=(X3-Y3)-AC3"), "" for a cell
    // without one (a shared formula's other cells included).
    QString formula(int row, int column) const;
    QString formula(const QString& ref) const;
    // The highest row that holds any cell (0 for an empty sheet).
    int lastRow() const;

private:
    friend class Workbook;
    QString name_;
    std::shared_ptr<const detalhe::DadosFolha> dados_;
    std::shared_ptr<const detalhe::Textos> compartilhados_;
};

class Workbook {
public:
    // `uso`, when given, tells what the reading took, also when it threw.
    static Workbook open(const QString& path, UsoPlanilha* uso = nullptr);
    int sheetCount() const { return int(sheets_.size()); }
    QStringList sheetNames() const;
    const Sheet& sheet(int index) const; // throws XlsxError when out of range

private:
    std::vector<Sheet> sheets_;
};

} // namespace tavrin::office
