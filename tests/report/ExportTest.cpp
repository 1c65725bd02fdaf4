#include "report/Export.h"
#include "report/Report.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>

using namespace tavrin;
using namespace tavrin::report;

namespace {

// Three columns at fixed positions; the second row has no description and
// the third no code, and the total is a text written by the summary.
Document listaComVazios()
{
    auto rows = std::make_shared<MemoryRowSource>(QStringList{"DESCRICAO", "CODIGO", "VALOR"});
    rows->addRow({"IPTU", 1112, Currency::fromCents(123456789)});
    rows->addRow({db::Value(), 1113, Currency::fromCents(-5050)});
    rows->addRow({"Taxa de coleta", db::Value(), Currency::fromCents(7)});
    Report rel;
    rel.setRows(rows);
    rel.detail.height = 5;
    rel.detail.field(0, 0, 100, 4, "DESCRICAO");
    rel.detail.field(100, 0, 40, 4, "CODIGO", "0000000", mono(8));
    rel.detail.field(150, 0, 40, 4, "VALOR", "#,##0.00", {}, Qt::AlignRight);
    rel.summary.height = 6;
    rel.summary.text(0, 1, 100, 4, "Total");
    rel.summary.text(150, 1, 40, 4, "1.234.517,46", sans(8, true), Qt::AlignRight);
    return rel.prepare();
}

// One member of the workbook, through unzip.
QString membro(const QString& xlsx, const QString& nome)
{
    QProcess p;
    p.start("unzip", {"-p", xlsx, nome});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

struct Celula {
    QString tipo;  // "s" shared text, "" number
    QString valor; // the text, or the number as written
    int estilo = 0;
};

// The cells of the first sheet by reference ("A1"), shared texts resolved.
std::map<QString, Celula> celulas(const QString& xlsx)
{
    QStringList textos;
    const QRegularExpression si(R"(<si><t[^>]*>([^<]*)</t></si>)");
    for (auto m = si.globalMatch(membro(xlsx, "xl/sharedStrings.xml")); m.hasNext();)
        textos << m.next().captured(1);
    std::map<QString, Celula> out;
    const QRegularExpression c(R"re(<c r="([A-Z]+\d+)"((?: [a-z]+="[^"]*")*)>(?:<v>([^<]*)</v>)?</c>)re");
    const QRegularExpression t(R"re( t="([^"]*)")re"), s(R"re( s="(\d+)")re");
    for (auto m = c.globalMatch(membro(xlsx, "xl/worksheets/sheet1.xml")); m.hasNext();) {
        const auto mm = m.next();
        Celula cel;
        cel.tipo = t.match(mm.captured(2)).captured(1);
        cel.estilo = s.match(mm.captured(2)).captured(1).toInt();
        cel.valor = cel.tipo == "s" ? textos.value(mm.captured(3).toInt()) : mm.captured(3);
        out[mm.captured(1)] = cel;
    }
    return out;
}

TEST(Export, ColumnsByPositionEmptyCellsAndAmounts)
{
    const TextTable t = textTable(listaComVazios());
    ASSERT_EQ(t.columns.size(), 3u);
    EXPECT_NEAR(t.columns[2], 160, 1e-9);
    ASSERT_EQ(t.rows.size(), 4u);
    EXPECT_EQ(t.rows[1][0].text, "");
    EXPECT_EQ(t.rows[1][1].text, "0001113");
    EXPECT_EQ(t.rows[2][1].text, "");
    EXPECT_EQ(t.rows[2][2].amount, Currency::fromCents(7));
    // the total written as text counts as an amount; the code never does
    EXPECT_EQ(t.rows[3][2].amount, Currency::fromCents(123451746));
    EXPECT_FALSE(t.rows[0][1].amount);
}

TEST(Export, XlsxReadBackKeepsEmptyCellsAndNumericAmounts)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("lista.xlsx");
    ASSERT_TRUE(writeXlsx(listaComVazios(), path));
    const auto c = celulas(path);
    EXPECT_EQ(c.at("A1").valor, "IPTU");
    EXPECT_EQ(c.at("B1").valor, "0001112");
    EXPECT_EQ(c.at("B1").tipo, "s");
    // no description: the cell stays empty and the code stays in column B
    EXPECT_FALSE(c.count("A2"));
    EXPECT_EQ(c.at("B2").valor, "0001113");
    EXPECT_FALSE(c.count("B3"));
    EXPECT_EQ(c.at("A3").valor, "Taxa de coleta");
    // amounts are numbers with the "#,##0.00" format
    struct {
        const char* ref;
        double valor;
    } numeros[] = {{"C1", 1234567.89}, {"C2", -50.5}, {"C3", 0.07}, {"C4", 1234517.46}};
    const QString estilos = membro(path, "xl/styles.xml");
    const auto fmt = QRegularExpression(R"re(<numFmt numFmtId="(\d+)" formatCode="#,##0.00"/>)re").match(estilos);
    ASSERT_TRUE(fmt.hasMatch()) << estilos.toStdString();
    const QStringList xfs = estilos.mid(estilos.indexOf("<cellXfs")).split("<xf ");
    for (const auto& n : numeros) {
        SCOPED_TRACE(n.ref);
        const Celula& cel = c.at(n.ref);
        EXPECT_EQ(cel.tipo, "");
        EXPECT_DOUBLE_EQ(cel.valor.toDouble(), n.valor);
        ASSERT_GT(xfs.size(), cel.estilo + 1);
        EXPECT_TRUE(xfs[cel.estilo + 1].contains(QStringLiteral("numFmtId=\"%1\"").arg(fmt.captured(1))));
    }
}

TEST(Export, RtfTabsKeepTheColumns)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("lista.rtf");
    ASSERT_TRUE(writeRtf(listaComVazios(), path));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray r = f.readAll();
    EXPECT_TRUE(r.startsWith("{\\rtf1"));
    // tab stops at 100 and 150 mm from the first column
    EXPECT_TRUE(r.contains("\\tx5669\\tx8504 IPTU\\tab 0001112\\tab 1.234.567,89\\par"));
    EXPECT_TRUE(r.contains(" \\tab 0001113\\tab -50,50\\par"));
    EXPECT_TRUE(r.contains(" Taxa de coleta\\tab \\tab 0,07\\par"));
}

} // namespace
