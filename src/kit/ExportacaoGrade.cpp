/*
 * Turns a grid view into a workbook, a padded text or an HTML table, the extension choosing which.
 * The workbook is written cell by cell into a temporary file that takes the destination's place
 * after it closes; the other two are built whole in memory and then saved through QSaveFile. All
 * three go through the visible columns and the view's lines in the same order: titles, group or
 * data lines, then the sums. A failure returns false and fills `erro` when the caller passed one.
 */
#include "kit/ExportacaoGrade.h"

#include "core/ArquivosDados.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <xlsxwriter.h>

namespace tavrin {

namespace {

const QString kMascara = QStringLiteral("#,##0.00");

// These kinds become real numbers in the workbook; the others are written as the text the grid
// shows.
bool numerica(const db::Value& v)
{
    return v.type() == db::Value::Type::Money || v.type() == db::Value::Type::Integer ||
           v.type() == db::Value::Type::Double;
}

QString msgCriar(const QString& arquivo)
{
    return QStringLiteral("Não foi possível gravar o arquivo ") + arquivo;
}

bool gravarXlsx(const VisaoGrade& v, const QString& destino, QString* erro)
{
    // A name of its own beside the destination; renamed over it at the end.
    const QString temp = arquivoTemporarioAoLado(destino);
    // The library takes a byte string as the file name, so the name is encoded as the file system
    // expects. The array must outlive the pointer passed to workbook_new.
    const QByteArray nome = QFile::encodeName(temp);
    // The library writes the file by name and keeps the mode it finds.
    lxw_workbook* wb = prepararArquivoDados(temp) ? workbook_new(nome.constData()) : nullptr;
    // A null workbook stands for both failures, the preparation of the file and its opening, so
    // the temporary file is removed in either case.
    if (!wb) {
        QFile::remove(temp);
        if (erro)
            *erro = msgCriar(destino);
        return false;
    }
    lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
    lxw_format* dinheiro = workbook_add_format(wb);
    format_set_num_format(dinheiro, "#,##0.00");
    lxw_format* negrito = workbook_add_format(wb);
    format_set_bold(negrito);
    lxw_format* totalFmt = workbook_add_format(wb);
    format_set_num_format(totalFmt, "#,##0.00");
    format_set_bold(totalFmt);

    // Holds indices into v.colunas(). In the loops below `c` is the column on the sheet and
    // cols[c] the column of the view, so hidden columns leave no gap.
    const std::vector<int> cols = v.colunasVisiveis();
    lxw_row_t r = 0;
    for (std::size_t c = 0; c < cols.size(); ++c)
        worksheet_write_string(ws, r, lxw_col_t(c), v.colunas()[std::size_t(cols[c])].cabecalho().toUtf8().constData(),
                               negrito);
    ++r;
    const auto escreverNumero = [&](lxw_col_t c, const db::Value& val, lxw_format* f) {
        // raw() counts units of 1/kScale, so dividing by kScale gives the amount. Integers take no
        // format, or a count would be shown with two decimals.
        const double n = val.type() == db::Value::Type::Money
                             ? double(val.asCurrency().raw()) / double(Currency::kScale)
                             : (val.type() == db::Value::Type::Integer ? double(val.asInteger()) : val.asDouble());
        worksheet_write_number(ws, r, c, n, val.type() == db::Value::Type::Integer ? nullptr : f);
    };
    for (const LinhaGrade& l : v.linhas()) {
        if (l.tipo == LinhaGrade::Tipo::Grupo) {
            // Two blanks for each level: a group at level 2 starts after four. The text goes in
            // the first column whatever that column holds.
            const QString t = QString(l.nivel * 2, QLatin1Char(' ')) + v.textoGrupo(l);
            worksheet_write_string(ws, r++, 0, t.toUtf8().constData(), negrito);
            continue;
        }
        for (std::size_t c = 0; c < cols.size(); ++c) {
            const db::Value val = v.valor(l.origem, cols[c]);
            // The cell is left unwritten, so a null stays blank instead of turning into a zero.
            if (val.isNull())
                continue;
            if (numerica(val))
                escreverNumero(lxw_col_t(c), val, dinheiro);
            else
                worksheet_write_string(ws, r, lxw_col_t(c), v.texto(l.origem, cols[c]).toUtf8().constData(), nullptr);
        }
        ++r;
    }
    // `r` already points past the last line, so the sums land right below the data. Columns
    // without a sum stay empty there.
    for (std::size_t c = 0; c < cols.size(); ++c) {
        const ColunaVisao& col = v.colunas()[std::size_t(cols[c])];
        if (col.somada)
            escreverNumero(lxw_col_t(c), db::Value(v.total(col.campo)), totalFmt);
    }
    // The library assembles and writes the file here, so a full disk shows up at this call. It
    // also frees the workbook with its sheets and formats, which must not be used afterwards.
    const lxw_error rc = workbook_close(wb);
    if (rc != LXW_NO_ERROR) {
        QFile::remove(temp);
        if (erro)
            *erro = msgCriar(destino);
        return false;
    }
    // QFile::rename does not overwrite an existing file, so the old one has to go before the
    // rename. This runs after a successful close, so a failed write does not touch the old file.
    if (QFile::exists(destino) && !QFile::remove(destino)) {
        QFile::remove(temp);
        if (erro)
            *erro = msgCriar(destino);
        return false;
    }
    if (!QFile::rename(temp, destino)) {
        QFile::remove(temp);
        if (erro)
            *erro = msgCriar(destino);
        return false;
    }
    return true;
}

// The texts of the lines as the grid shows them, column by column.
struct Quadro {
    // Indices into the view's columns; the other three members run parallel to this one, position
    // by position.
    std::vector<int> cols;
    QStringList cabecalho;
    std::vector<bool> direita; // amounts and numbers to the right
    QStringList rodape;
};

Quadro montarQuadro(const VisaoGrade& v)
{
    Quadro q;
    q.cols = v.colunasVisiveis();
    for (int c : q.cols) {
        const ColunaVisao& col = v.colunas()[std::size_t(c)];
        q.cabecalho << col.cabecalho();
        // Alignment follows the column's footer-sum flag and not the type of its cells.
        q.direita.push_back(col.somada);
        // Columns without a sum still add an empty text, which keeps the footer as long as the
        // titles.
        q.rodape << (col.somada ? v.total(col.campo).format(kMascara) : QString());
    }
    return q;
}

bool gravarTexto(const QString& destino, const QByteArray& conteudo, QString* erro)
{
    QSaveFile f(destino);
    // QSaveFile writes to a temporary file and replaces the destination at commit. A failed open,
    // a short write or a failed commit leaves an existing destination as it was.
    if (!abrirArquivoDados(f) || f.write(conteudo) != conteudo.size() || !f.commit()) {
        if (erro)
            *erro = msgCriar(destino);
        return false;
    }
    return true;
}

// Goes over the lines twice, first for the widths and then for the text. A title of 5 characters,
// a sum of 8 and cells of up to 6 give width 8, laid out in 9 so that neighbours do not touch.
QByteArray textoTxt(const VisaoGrade& v)
{
    const Quadro q = montarQuadro(v);
    std::vector<int> largura;
    for (qsizetype c = 0; c < q.cabecalho.size(); ++c)
        largura.push_back(int(std::max(q.cabecalho[c].size(), q.rodape[c].size())));
    // Group lines are not measured, so a long group text does not widen the first column.
    for (const LinhaGrade& l : v.linhas())
        if (l.tipo == LinhaGrade::Tipo::Dado)
            for (std::size_t c = 0; c < q.cols.size(); ++c)
                largura[c] = std::max(largura[c], int(v.texto(l.origem, q.cols[c]).size()));
    const auto linha = [&](const QStringList& celulas) {
        QString s;
        for (qsizetype c = 0; c < celulas.size(); ++c)
            s += q.direita[std::size_t(c)] ? celulas[c].rightJustified(largura[std::size_t(c)] + 1)
                                           : celulas[c].leftJustified(largura[std::size_t(c)] + 1);
        // Padding at the end of a line is dropped; a footer with no sums comes out as an empty
        // line.
        while (s.endsWith(QLatin1Char(' ')))
            s.chop(1);
        return s + QStringLiteral("\r\n");
    };
    QString out = linha(q.cabecalho);
    for (const LinhaGrade& l : v.linhas()) {
        if (l.tipo == LinhaGrade::Tipo::Grupo) {
            out += QString(l.nivel * 2, QLatin1Char(' ')) + v.textoGrupo(l) + QStringLiteral("\r\n");
            continue;
        }
        QStringList celulas;
        for (int c : q.cols)
            celulas << v.texto(l.origem, c);
        out += linha(celulas);
    }
    out += linha(q.rodape);
    return out.toUtf8();
}

QByteArray textoHtml(const VisaoGrade& v)
{
    const Quadro q = montarQuadro(v);
    // The three texts go in by a single arg call, so a "%1" inside a cell is kept as text and not
    // taken for a placeholder.
    const auto celula = [&](const QString& tag, const QString& t, std::size_t c) {
        return QStringLiteral("<%1%2>%3</%1>")
            .arg(tag, q.direita[c] ? QStringLiteral(" align=\"right\"") : QString(), t.toHtmlEscaped());
    };
    QString out = QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"></head><body>\n"
                                 "<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\">\n<thead><tr>");
    for (std::size_t c = 0; c < q.cols.size(); ++c)
        out += celula(QStringLiteral("th"), q.cabecalho[qsizetype(c)], c);
    out += QStringLiteral("</tr></thead>\n<tbody>\n");
    for (const LinhaGrade& l : v.linhas()) {
        if (l.tipo == LinhaGrade::Tipo::Grupo) {
            // The indent uses no-break spaces because a browser collapses ordinary blanks.
            out += QStringLiteral("<tr><td colspan=\"%1\"><b>%2%3</b></td></tr>\n")
                       .arg(q.cols.size())
                       .arg(QString(l.nivel * 2, QChar(0xa0)), v.textoGrupo(l).toHtmlEscaped());
            continue;
        }
        out += QStringLiteral("<tr>");
        for (std::size_t c = 0; c < q.cols.size(); ++c)
            out += celula(QStringLiteral("td"), v.texto(l.origem, q.cols[c]), c);
        out += QStringLiteral("</tr>\n");
    }
    out += QStringLiteral("</tbody>\n<tfoot><tr>");
    for (std::size_t c = 0; c < q.cols.size(); ++c)
        out += celula(QStringLiteral("td"), q.rodape[qsizetype(c)], c);
    out += QStringLiteral("</tr></tfoot>\n</table>\n</body></html>\n");
    return out.toUtf8();
}

} // namespace

QString pastaInicialExportacao(bool terminalService)
{
    // The name under which a Windows remote desktop session sees the client's C drive.
    return terminalService ? QStringLiteral("//TSCLIENT/C") : QString();
}

FormatoExportacao formatoExportacao(const QString& arquivo)
{
    // suffix() takes what follows the last dot: "saldo.2021.XLSX" gives "xlsx".
    const QString ext = QFileInfo(arquivo).suffix().toLower();
    if (ext == QLatin1String("xlsx"))
        return FormatoExportacao::Xlsx;
    if (ext == QLatin1String("txt"))
        return FormatoExportacao::Txt;
    if (ext == QLatin1String("html"))
        return FormatoExportacao::Html;
    return FormatoExportacao::Nenhum;
}

QString comExtensaoPadrao(const QString& arquivo)
{
    // Any extension counts, known or not: "mapa" becomes "mapa.xlsx", while "saldo.2021" stays as
    // it is and exportarGrade then refuses it.
    return QFileInfo(arquivo).suffix().isEmpty() ? arquivo + QLatin1Char('.') + kExtensaoExportacaoPadrao : arquivo;
}

bool exportarGrade(const VisaoGrade& visao, const QString& arquivo, QString* erro)
{
    switch (formatoExportacao(arquivo)) {
    case FormatoExportacao::Xlsx:
        return gravarXlsx(visao, arquivo, erro);
    case FormatoExportacao::Txt:
        return gravarTexto(arquivo, textoTxt(visao), erro);
    case FormatoExportacao::Html:
        return gravarTexto(arquivo, textoHtml(visao), erro);
    default:
        if (erro)
            *erro = QStringLiteral("Tipo de arquivo não exportável: ") + arquivo;
        return false;
    }
}

} // namespace tavrin
