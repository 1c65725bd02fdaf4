#include "report/DbRowSources.h"
#include "report/Report.h"

#include "db/Dataset.h"
#include "db/Query.h"

#include <gtest/gtest.h>

#include "DbFixtures.h"

using namespace tavrin;
using namespace tavrin::report;

namespace {

// A small ledger: text, date, amount, integer and a column that is null on some rows.
struct Linha {
    const char* conta;
    QDate data;
    const char* historico;
    std::int64_t centavos;
    int qtd;
    const char* obs; // nullptr: null
};
const Linha kLinhas[] = {
    {"00001", {2021, 5, 3}, "Pagamento de pessoal", 123456789, 1, nullptr},
    {"00001", {2021, 5, 4}, "Estorno", -5050, 12, "parcial"},
    {"00002", {2021, 5, 7}, "Tarifa bancária", 7, 3, nullptr},
    {"00002", {2021, 5, 9}, "Rendimento", 1999, 100, "mês"},
    {"00003", {2021, 5, 31}, "Transferência", 250000, 7, ""},
};

class Livro : public Report {
public:
    Livro()
    {
        Group& g = addGroup("CONTA");
        g.header.height = 6;
        g.header.expression(0, 1, 100, 4, [this] { return "Conta " + row().text("CONTA"); });
        g.footer.height = 6;
        total = &g.footer.text(150, 1, 40, 4, {}, sans(8, true), Qt::AlignRight);
        g.footer.beforePrint = [this](Band&) { total->text = soma.format(); };
        g.footer.afterPrint = [this](Band&) { soma = {}; };
        detail.height = 5;
        detail.field(0, 0, 20, 4, "DATA");
        detail.field(20, 0, 60, 4, "HISTORICO");
        detail.field(80, 0, 15, 4, "QTD", "0000");
        detail.field(95, 0, 30, 4, "OBS");
        detail.field(150, 0, 40, 4, "VALOR", "#,##0.00", {}, Qt::AlignRight);
        detail.expression(125, 0, 25, 4, [this] { return row().isNull("OBS") ? "nulo" : "-"; });
        detail.beforePrint = [this](Band&) { soma += row().currency("VALOR"); };
    }
    Element* total;
    Currency soma;

protected:
    void reportStart() override { soma = {}; }
};

TEST(RowSources, QueryDatasetAndMemoryGiveTheSameReport)
{
    test::TempDatabase banco;
    db::Database& db = banco.db();
    db.executeRaw("create table LIVRO (ID integer not null primary key, CONTA char(5), DATA date, "
                  "HISTORICO varchar(60), VALOR numeric(15,2), QTD integer, OBS varchar(20))");
    auto memoria = std::make_shared<MemoryRowSource>(QStringList{"CONTA", "DATA", "HISTORICO", "VALOR", "QTD", "OBS"});
    int id = 0;
    for (const Linha& l : kLinhas) {
        const db::Value obs = l.obs ? db::Value(QString::fromUtf8(l.obs)) : db::Value();
        db.execute("insert into LIVRO values (:id, :conta, :data, :hist, :valor, :qtd, :obs)",
                   {{"id", ++id},
                    {"conta", l.conta},
                    {"data", l.data},
                    {"hist", QString::fromUtf8(l.historico)},
                    {"valor", Currency::fromCents(l.centavos)},
                    {"qtd", l.qtd},
                    {"obs", obs}});
        memoria->addRow({l.conta, l.data, QString::fromUtf8(l.historico), Currency::fromCents(l.centavos), l.qtd, obs});
    }
    const QString sql = "select CONTA, DATA, HISTORICO, VALOR, QTD, OBS from LIVRO order by ID";

    Livro rel;
    rel.setRows(memoria);
    const QString esperado = rel.prepare().dump();
    ASSERT_TRUE(esperado.contains("\"1.234.567,89\""));
    ASSERT_TRUE(esperado.contains("\"1.234.517,39\"")); // the group total
    ASSERT_TRUE(esperado.contains("\"0100\""));
    ASSERT_TRUE(esperado.contains("\"nulo\""));

    auto q = std::make_unique<db::Query>(db);
    q->setSql(sql);
    q->open();
    rel.setRows(std::make_shared<QueryRowSource>(std::move(q)));
    EXPECT_EQ(rel.prepare().dump(), esperado);
    // laid out again (a preview repaint): the query is read from its start once more
    EXPECT_EQ(rel.prepare().dump(), esperado);

    db::Dataset ds("cdsLivro", &db, sql);
    ds.open();
    rel.setRows(std::make_shared<DatasetRowSource>(ds));
    EXPECT_EQ(rel.prepare().dump(), esperado);

    // Fetched from the server as the pages fill, while the handlers run
    // statements of their own between two fetches; laid out again from the start.
    auto cursor = std::make_shared<CursorRowSource>(db, sql);
    rel.detail.afterPrint = [&db](Band&) { db.value("select count(*) from LIVRO"); };
    rel.setRows(cursor);
    EXPECT_EQ(rel.prepare().dump(), esperado);
    EXPECT_EQ(rel.prepare().dump(), esperado);
    EXPECT_EQ(cursor->rowCount(), 5);
    EXPECT_FALSE(cursor->hasRow(5));
    EXPECT_TRUE(cursor->hasRow(0));
    EXPECT_EQ(cursor->value(0, cursor->columnIndex("historico")).asString(), "Pagamento de pessoal");
}

TEST(RowSources, DatesPrintAsDayMonthYearUnlessMasked)
{
    const struct {
        QDate data;
        const char* mascara;
        const char* esperado;
    } casos[] = {
        {{2021, 5, 3}, "", "03/05/2021"},     {{1999, 12, 31}, "dd/MM/yyyy", "31/12/1999"},
        {{2021, 5, 3}, "MM/yyyy", "05/2021"}, {{2021, 11, 30}, "dd.MM.yy", "30.11.21"},
        {{999, 1, 2}, "", "02/01/0999"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(formatValue(db::Value(c.data), QString::fromLatin1(c.mascara)), QString::fromLatin1(c.esperado))
            << c.esperado;
    EXPECT_EQ(formatValue(db::Value(QDate()), {}), QString());
    EXPECT_EQ(formatValue(db::Value(), QStringLiteral("dd/MM/yyyy")), QString());
}

TEST(RowSources, IntegersPrintThroughTheirMask)
{
    const struct {
        std::int64_t valor;
        const char* mascara;
        const char* esperado;
    } casos[] = {
        {123, "000000", "000123"},
        {1234567, "00000", "1234567"},
        {0, "00000", "00000"},
        {-12, "0000", "-0012"},
        {1234, "#,##0", "1.234"},
        {42, "", "42"},
        {-7, "", "-7"},
        {5, "0", "5"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(formatValue(db::Value(qint64(c.valor)), QString::fromLatin1(c.mascara)),
                  QString::fromLatin1(c.esperado))
            << c.valor << " " << c.mascara;
}

TEST(RowSources, ColumnsFoundByNameInAnyCaseAsOftenAsAsked)
{
    MemoryRowSource linhas(QStringList{"CONTA", "Data", "VALOR"});
    linhas.addRow({"00001", QDate(2021, 5, 3), Currency::fromCents(150)});
    for (int vez = 0; vez < 2; ++vez) {
        EXPECT_EQ(linhas.columnIndex("conta"), 0);
        EXPECT_EQ(linhas.columnIndex("CONTA"), 0);
        EXPECT_EQ(linhas.columnIndex("DATA"), 1);
        EXPECT_EQ(linhas.columnIndex("historico"), -1);
        EXPECT_EQ(Row(&linhas, 0).currency("valor"), Currency::fromCents(150));
    }
    linhas.setColumns({"HISTORICO", "CONTA"});
    EXPECT_EQ(linhas.columnIndex("historico"), 0);
    EXPECT_EQ(linhas.columnIndex("conta"), 1);
}

} // namespace
