#include "report/Export.h"

#include <QFile>
#include <QSaveFile>
#include <algorithm>
#include <xlsxwriter.h>

namespace tavrin::report {

std::vector<QStringList> textRows(const Document& doc)
{
    std::vector<QStringList> out;
    for (const Page& p : doc.pages) {
        // Texts whose tops lie within half a millimetre share a line.
        std::vector<const DrawOp*> ops;
        for (const auto& op : p.ops)
            if (op.kind == DrawOp::Kind::Text && !op.text.isEmpty()) ops.push_back(&op);
        std::stable_sort(ops.begin(), ops.end(), [](const DrawOp* a, const DrawOp* b) {
            return a->rect.top() < b->rect.top();
        });
        size_t i = 0;
        while (i < ops.size()) {
            const double top = ops[i]->rect.top();
            std::vector<const DrawOp*> line;
            while (i < ops.size() && ops[i]->rect.top() - top < 0.5) line.push_back(ops[i++]);
            std::stable_sort(line.begin(), line.end(), [](const DrawOp* a, const DrawOp* b) {
                return a->rect.left() < b->rect.left();
            });
            QStringList row;
            for (auto* op : line) row << op->text;
            out.push_back(row);
        }
    }
    return out;
}

bool writeXlsx(const Document& doc, const QString& path, QString* error)
{
    const QByteArray file = QFile::encodeName(path);
    lxw_workbook* wb = workbook_new(file.constData());
    if (!wb) {
        if (error) *error = QStringLiteral("Não foi possível criar o arquivo ") + path;
        return false;
    }
    lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
    const auto rows = textRows(doc);
    for (size_t r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            worksheet_write_string(ws, lxw_row_t(r), lxw_col_t(c), rows[r][c].toUtf8().constData(), nullptr);
    const lxw_error rc = workbook_close(wb);
    if (rc != LXW_NO_ERROR) {
        if (error) *error = QStringLiteral("Não foi possível gravar o arquivo ") + path;
        return false;
    }
    return true;
}

static QByteArray rtfEscape(const QString& s)
{
    QByteArray out;
    for (QChar ch : s) {
        const ushort u = ch.unicode();
        if (u == '\\' || u == '{' || u == '}') { out += '\\'; out += char(u); }
        else if (u < 0x80) out += char(u);
        else out += "\\u" + QByteArray::number(short(u)) + '?';
    }
    return out;
}

bool writeRtf(const Document& doc, const QString& path, QString* error)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) {
        if (error) *error = QStringLiteral("Não foi possível criar o arquivo ") + path;
        return false;
    }
    QByteArray out = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Liberation Sans;}}\\fs18\n";
    for (const auto& row : textRows(doc)) {
        QByteArray line;
        for (int i = 0; i < row.size(); ++i) {
            if (i) line += "\\tab ";
            line += rtfEscape(row[i]);
        }
        out += line + "\\par\n";
    }
    out += "}\n";
    f.write(out);
    if (!f.commit()) {
        if (error) *error = QStringLiteral("Não foi possível gravar o arquivo ") + path;
        return false;
    }
    return true;
}

} // namespace tavrin::report
