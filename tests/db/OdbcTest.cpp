// The ODBC layer through a real driver that every development machine has:
// SQLite's (registered as "SQLite3" by libsqliteodbc) on a file in a
// temporary folder. Values go and come back exact, a rolled-back
// transaction leaves nothing, and failures carry the driver's SQLSTATE.
#include "core/Currency.h"
#include "db/OdbcConnection.h"
#include "db/OdbcStatement.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tavrin;
using namespace tavrin::db;

namespace {

class OdbcSqlite : public ::testing::Test {
protected:
    void SetUp() override
    {
        try {
            c_.connect(OdbcConnection::attribute(QStringLiteral("DRIVER"), QStringLiteral("SQLite3")) +
                       OdbcConnection::attribute(QStringLiteral("Database"), dir_.filePath(QStringLiteral("t.db"))));
        } catch (const OdbcError& e) {
            GTEST_SKIP() << "driver ODBC SQLite3 ausente (pacote libsqliteodbc): " << e.what();
        }
        c_.execute(QStringLiteral("create table T (id integer not null, nome varchar(80) not null, "
                                  "valor decimal(15,2), dia date)"));
    }
    long contar()
    {
        OdbcStatement s(c_, QStringLiteral("select count(*) from T"));
        s.execute();
        EXPECT_TRUE(s.next());
        return s.value(0).asString().toLong();
    }
    QTemporaryDir dir_;
    OdbcConnection c_;
};

TEST_F(OdbcSqlite, BoundValuesComeBackExact)
{
    OdbcStatement ins(c_, QStringLiteral("insert into T (id, nome, valor, dia) values (?, ?, ?, ?)"));
    const auto grande = Currency::parse(u"9876543210123.45").value();
    EXPECT_EQ(ins.execute({1, QStringLiteral("MUNÍCIPES; 'aspas' {x}"), grande, QDate(2021, 12, 31)}), 1);
    EXPECT_EQ(ins.execute({2, QString(), Value(), Value()}), 1);

    OdbcStatement sel(c_, QStringLiteral("select id, nome, valor, dia from T where id >= ? order by id"));
    sel.execute({1});
    ASSERT_TRUE(sel.next());
    EXPECT_EQ(sel.columnCount(), 4);
    EXPECT_EQ(sel.value(1).asString(), QStringLiteral("MUNÍCIPES; 'aspas' {x}"));
    EXPECT_EQ(Currency::parse(sel.value(2).asString()), grande);
    EXPECT_EQ(sel.value(3).asDate(), QDate(2021, 12, 31));
    ASSERT_TRUE(sel.next());
    EXPECT_FALSE(sel.value(1).isNull()) << "empty text is not null";
    EXPECT_TRUE(sel.value(2).isNull());
    EXPECT_FALSE(sel.next());
}

TEST_F(OdbcSqlite, RollbackLeavesNothingAndCommitKeeps)
{
    OdbcStatement ins(c_, QStringLiteral("insert into T (id, nome) values (?, ?)"));
    c_.begin();
    ins.execute({1, QStringLiteral("A")});
    c_.rollback();
    EXPECT_EQ(contar(), 0);
    c_.begin();
    ins.execute({1, QStringLiteral("A")});
    c_.execute(QStringLiteral("delete from T where id = 99")); // no row: not an error
    c_.commit();
    EXPECT_EQ(contar(), 1);
}

TEST_F(OdbcSqlite, FailuresCarryTheDriversStateAndText)
{
    OdbcStatement ins(c_, QStringLiteral("insert into T (id, nome) values (?, ?)"));
    try {
        ins.execute({1, Value()});
        FAIL() << "a null in a NOT NULL column was accepted";
    } catch (const OdbcError& e) {
        EXPECT_EQ(e.sqlState().size(), 5);
        EXPECT_TRUE(e.message().contains(QStringLiteral("NOT NULL"), Qt::CaseInsensitive)) << e.what();
    }
    try {
        OdbcConnection outra;
        outra.connect(OdbcConnection::attribute(QStringLiteral("DRIVER"), QStringLiteral("NaoExiste")) +
                      OdbcConnection::attribute(QStringLiteral("PWD"), QStringLiteral("segredo")));
        FAIL() << "an unknown driver connected";
    } catch (const OdbcError& e) {
        // unixODBC names the driver it could not load, never the rest of the text.
        EXPECT_EQ(e.sqlState().size(), 5);
        EXPECT_TRUE(e.message().contains(QStringLiteral("NaoExiste"))) << e.what();
        EXPECT_FALSE(QString::fromUtf8(e.what()).contains(QStringLiteral("segredo")));
    }
}

TEST(OdbcConnectionString, ValuesThatWouldBreakTheStringGoInBraces)
{
    const struct {
        const char16_t* valor;
        const char16_t* esperado;
    } casos[] = {
        {u"2408102", u"K=2408102;"}, {u"%kalm3902$", u"K=%kalm3902$;"}, {u"a;b", u"K={a;b};"}, {u"a}b{", u"K={a}}b{};"},
        {u"x=y", u"K={x=y};"},       {u" lado", u"K={ lado};"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(OdbcConnection::attribute(QStringLiteral("K"), QString::fromUtf16(c.valor)),
                  QString::fromUtf16(c.esperado));
}

} // namespace
