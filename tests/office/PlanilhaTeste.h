#pragma once
// Writes a small fixture workbook with libxlsxwriter: one sheet, each row a
// list of cells; a cell that reads as a plain number is written as a number,
// any other as a string.
#include <QString>
#include <QStringList>
#include <vector>
#include <xlsxwriter.h>

namespace tavrin::test {

inline bool escreverPlanilha(const QString& caminho, const std::vector<QStringList>& linhas,
                             const char* folha = "Plan1")
{
    lxw_workbook* wb = workbook_new(caminho.toLocal8Bit().constData());
    if (!wb)
        return false;
    lxw_worksheet* ws = workbook_add_worksheet(wb, folha);
    for (std::size_t r = 0; r < linhas.size(); ++r)
        for (int c = 0; c < linhas[r].size(); ++c) {
            const QString& t = linhas[r][c];
            if (t.isEmpty())
                continue;
            bool numero = false;
            const double d = t.startsWith(QLatin1Char('#')) ? 0 : t.toDouble(&numero);
            if (numero)
                worksheet_write_number(ws, lxw_row_t(r), lxw_col_t(c), d, nullptr);
            else
                worksheet_write_string(ws, lxw_row_t(r), lxw_col_t(c),
                                       (t.startsWith(QLatin1Char('#')) ? t.mid(1) : t).toUtf8().constData(), nullptr);
        }
    return workbook_close(wb) == LXW_NO_ERROR;
}

} // namespace tavrin::test
