/*
 * Rebuilds a table from texts placed on pages and writes it as a spreadsheet or an RTF document.
 * textTable() first gathers the left edges of the whole document into one set of columns, then
 * cuts each page into lines by the tops of its texts; both writers work from that table, so their
 * rows and columns agree. Lines, frames, fills and images are ignored. Failures to create or save
 * the file come back as false, with a message when the caller passed a place for it.
 */
#include "report/Export.h"

#include "core/ArquivosDados.h"

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <algorithm>
#include <xlsxwriter.h>

namespace tavrin::report {

namespace {

// Texts whose tops (or left edges) lie within half a millimetre share a line (or a column).
constexpr double kSame = 0.5;

// A money field keeps its raw value; other text must match the whole mask, so "1.234,56" counts as
// an amount, while "1234,56" and "12" stay text.
std::optional<Currency> amountIn(const DrawOp& op)
{
    if (op.amountRaw)
        return op.amount();
    // Totals are texts a handler wrote with the amount mask.
    static const QRegularExpression printed(QStringLiteral(R"(^-?\d{1,3}(\.\d{3})*,\d{2}$)"));
    if (printed.match(op.text).hasMatch())
        return Currency::parse(op.text);
    return std::nullopt;
}

} // namespace

TextTable textTable(const Document& doc)
{
    TextTable out;
    std::vector<double> lefts;
    for (const Page& p : doc.pages)
        for (const auto& op : p.ops)
            if (op.kind == DrawOp::Kind::Text)
                lefts.push_back(op.rect.left());
    std::sort(lefts.begin(), lefts.end());
    // Each edge is measured against the start of the last column, not against its neighbour: 10.0,
    // 10.3 and 10.6 give columns at 10.0 and 10.6.
    for (double l : lefts)
        if (out.columns.empty() || l - out.columns.back() >= kSame)
            out.columns.push_back(l);
    // Picks the last column that starts no more than 0.25 mm to the right of the text: with
    // columns at 10.0 and 10.6, an edge at 10.3 goes to the first and one at 10.4 to the second.
    const auto columnOf = [&](double left) {
        auto it = std::upper_bound(out.columns.begin(), out.columns.end(), left + kSame / 2);
        return int(it - out.columns.begin()) - 1;
    };

    for (const Page& p : doc.pages) {
        std::vector<const DrawOp*> ops;
        for (const auto& op : p.ops)
            if (op.kind == DrawOp::Kind::Text)
                ops.push_back(&op);
        // Stable, so that texts with equal tops keep the order of the page's ops, which is also
        // the order in which texts sharing a cell are joined.
        std::stable_sort(ops.begin(), ops.end(),
                         [](const DrawOp* a, const DrawOp* b) { return a->rect.top() < b->rect.top(); });
        size_t i = 0;
        while (i < ops.size()) {
            const double top = ops[i]->rect.top();
            std::vector<TextCell> row(out.columns.size());
            for (; i < ops.size() && ops[i]->rect.top() - top < kSame; ++i) {
                const DrawOp& op = *ops[i];
                TextCell& cell = row[size_t(std::max(0, columnOf(op.rect.left())))];
                if (op.text.isEmpty())
                    continue;
                if (!cell.text.isEmpty()) {
                    // Two texts in one column: kept as text, side by side.
                    cell.text += ' ' + op.text;
                    cell.amount.reset();
                    continue;
                }
                cell.text = op.text;
                cell.amount = amountIn(op);
            }
            out.rows.push_back(std::move(row));
        }
    }
    return out;
}

bool writeXlsx(const Document& doc, const QString& path, QString* error)
{
    const QByteArray file = QFile::encodeName(path);
    // The library writes the file by name and keeps the mode it finds.
    lxw_workbook* wb = prepararArquivoDados(path) ? workbook_new(file.constData()) : nullptr;
    if (!wb) {
        if (error)
            *error = QStringLiteral("Não foi possível criar o arquivo ") + path;
        return false;
    }
    lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
    lxw_format* money = workbook_add_format(wb);
    format_set_num_format(money, "#,##0.00");
    const TextTable t = textTable(doc);
    for (size_t r = 0; r < t.rows.size(); ++r) {
        for (size_t c = 0; c < t.rows[r].size(); ++c) {
            const TextCell& cell = t.rows[r][c];
            if (cell.amount) {
                // The cell holds the number; its format shows it as printed.
                const double v = double(cell.amount->raw()) / double(Currency::kScale);
                worksheet_write_number(ws, lxw_row_t(r), lxw_col_t(c), v, money);
            } else if (!cell.text.isEmpty()) {
                worksheet_write_string(ws, lxw_row_t(r), lxw_col_t(c), cell.text.toUtf8().constData(), nullptr);
            }
        }
    }
    // The library assembles the file on closing, so a write error shows up here.
    const lxw_error rc = workbook_close(wb);
    if (rc != LXW_NO_ERROR) {
        if (error)
            *error = QStringLiteral("Não foi possível gravar o arquivo ") + path;
        return false;
    }
    return true;
}

static QByteArray rtfEscape(const QString& s)
{
    QByteArray out;
    for (QChar ch : s) {
        const ushort u = ch.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            out += '\\';
            out += char(u);
        } else if (u < 0x80)
            out += char(u);
        else
            out += "\\u" + QByteArray::number(short(u)) + '?';
    }
    return out;
}

bool writeRtf(const Document& doc, const QString& path, QString* error)
{
    // QSaveFile writes aside and replaces the target at commit(), so a failure leaves an earlier
    // file as it was.
    QSaveFile f(path);
    if (!abrirArquivoDados(f)) {
        if (error)
            *error = QStringLiteral("Não foi possível criar o arquivo ") + path;
        return false;
    }
    const TextTable t = textTable(doc);
    // Tab stops at the columns' positions, in twips from the first column.
    QByteArray stops;
    const double origin = t.columns.empty() ? 0 : t.columns.front();
    // An inch is 1440 twips: a column 50.8 mm from the first gets \tx2880. The first column sits
    // at the margin and needs no stop.
    for (size_t c = 1; c < t.columns.size(); ++c)
        stops += "\\tx" + QByteArray::number(qRound((t.columns[c] - origin) * 1440 / 25.4));
    QByteArray out = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Liberation Sans;}}\\fs18\n";
    for (const auto& row : t.rows) {
        // Cells up to the last one that holds a text; each column after the first behind a tab.
        size_t used = row.size();
        while (used > 0 && row[used - 1].text.isEmpty())
            --used;
        // \pard clears the tab stops, so each paragraph repeats them. The space ends the last
        // control word; without it a row starting with digits would run into that word's number.
        QByteArray line = "\\pard" + stops + ' ';
        for (size_t c = 0; c < used; ++c) {
            if (c)
                line += "\\tab ";
            line += rtfEscape(row[c].text);
        }
        out += line + "\\par\n";
    }
    out += "}\n";
    f.write(out);
    if (!f.commit()) {
        if (error)
            *error = QStringLiteral("Não foi possível gravar o arquivo ") + path;
        return false;
    }
    return true;
}

} // namespace tavrin::report
