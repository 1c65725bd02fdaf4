// The ODBC layer through a real driver and server: psqlODBC on a PostgreSQL
// of the program's own (ClusterPostgresTeste.h), standing in for SQL Server.
// Values go and come back exact, a rolled-back transaction leaves nothing,
// and failures carry the driver's SQLSTATE, never the password.
#include "ClusterPostgresTeste.h"
#include "core/Currency.h"
#include "db/OdbcConnection.h"
#include "db/OdbcStatement.h"

#include <gtest/gtest.h>

using namespace tavrin;
using namespace tavrin::db;

namespace {

// The semicolon, braces, equals sign and space all mean something in an ODBC connection string, so
// a password joined in unquoted would be cut or misread. It holds no single quote, since
// SetUpTestSuite puts it straight between quotes in the create role statement.
const QString kSenhaOdbcPostgres = QStringLiteral("uma; {senha}=");

// The server pointer is shared by the whole suite and is not deleted here, while each test gets
// its own connection c_ and an empty table T. T is dropped before use, not after, so what a failed
// test left behind does not reach the next one.
class OdbcPostgres : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        servidor_ = tavrin::test::clusterPostgresDoPrograma(motivo_);
        QString erro;
        // PostgreSQL refuses to drop a role that still owns a database, so the database goes
        // first; on the way back the role must exist before it can be named as owner.
        for (const QString& sql :
             {QStringLiteral("drop database if exists odbc"), QStringLiteral("drop role if exists odbc"),
              QStringLiteral("create role odbc login password '%1'").arg(kSenhaOdbcPostgres),
              QStringLiteral("create database odbc owner odbc")})
            if (servidor_ && !servidor_->psql(sql, &erro)) {
                // A null servidor_ makes the loop pass over the remaining statements and SetUp
                // skip every test, so motivo_ keeps the first error.
                motivo_ = erro;
                servidor_ = nullptr;
            }
    }
    void SetUp() override
    {
        if (!servidor_)
            GTEST_SKIP() << "sem o PostgreSQL que faz as vezes do SQL Server: " << motivo_.toStdString();
        c_.connect(servidor_->textoConexao(QStringLiteral("odbc"), QStringLiteral("odbc"), kSenhaOdbcPostgres));
        c_.execute(QStringLiteral("drop table if exists T"));
        c_.execute(QStringLiteral("create table T (id integer not null, nome varchar(80) not null, "
                                  "valor decimal(15,2), dia date)"));
    }
    // Reads the count on c_ itself, through text. toLong gives 0 for text that is not a number.
    long contar()
    {
        OdbcStatement s(c_, QStringLiteral("select count(*) from T"));
        s.execute();
        EXPECT_TRUE(s.next());
        return s.value(0).asString().toLong();
    }
    static inline tavrin::test::ClusterPostgresTeste* servidor_ = nullptr;
    static inline QString motivo_;
    OdbcConnection c_;
};

TEST_F(OdbcPostgres, BoundValuesComeBackExact)
{
    OdbcStatement ins(c_, QStringLiteral("insert into T (id, nome, valor, dia) values (?, ?, ?, ?)"));
    // Thirteen digits before the point and two after fill decimal(15,2) completely, so a lost
    // digit at either end shows.
    const auto grande = Currency::parse(u"9876543210123.45").value();
    EXPECT_EQ(ins.execute({1, QStringLiteral("MUNÍCIPES; 'aspas' {x}"), grande, QDate(2021, 12, 31)}), 1);
    // nome is NOT NULL, so this insert passes only if a null QString is bound as empty text. A
    // default Value is what binds as SQL null, here for valor and dia.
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

TEST_F(OdbcPostgres, RollbackLeavesNothingAndCommitKeeps)
{
    // Prepared once, before either transaction, and executed in both. T has no key, so a row
    // surviving the rollback would not make the second insert fail; only the counts would tell.
    OdbcStatement ins(c_, QStringLiteral("insert into T (id, nome) values (?, ?)"));
    c_.begin();
    ins.execute({1, QStringLiteral("A")});
    c_.rollback();
    EXPECT_EQ(contar(), 0);
    c_.begin();
    ins.execute({1, QStringLiteral("A")});
    // ODBC may answer a delete that touches no row with SQL_NO_DATA instead of success. Taken for
    // a failure, it would throw here and the commit would not be reached.
    c_.execute(QStringLiteral("delete from T where id = 99")); // no row: not an error
    c_.commit();
    EXPECT_EQ(contar(), 1);
}

TEST_F(OdbcPostgres, FailuresCarryTheDriversStateAndText)
{
    OdbcStatement ins(c_, QStringLiteral("insert into T (id, nome) values (?, ?)"));
    try {
        ins.execute({1, Value()});
        FAIL() << "a null in a NOT NULL column was accepted";
    } catch (const OdbcError& e) {
        // 23502 is PostgreSQL's own code for a null in a NOT NULL column.
        EXPECT_EQ(e.sqlState(), QStringLiteral("23502")) << e.what();
        EXPECT_TRUE(e.message().contains(QStringLiteral("not-null"), Qt::CaseInsensitive)) << e.what();
    }
    // Connections refused: the error names what failed, never the password.
    const struct {
        const char* caso;
        QString texto;
        // The part of the connection string that the error message must quote.
        QString citado;
    } recusas[] = {
        {"driver desconhecido",
         OdbcConnection::attribute(QStringLiteral("DRIVER"), QStringLiteral("NaoExiste")) +
             OdbcConnection::attribute(QStringLiteral("PWD"), QStringLiteral("segredo")),
         QStringLiteral("NaoExiste")},
        {"senha errada",
         servidor_->textoConexao(QStringLiteral("odbc"), QStringLiteral("odbc"), QStringLiteral("segredo")),
         QStringLiteral("odbc")},
        {"banco inexistente",
         servidor_->textoConexao(QStringLiteral("nao_existe"), QStringLiteral("odbc"), kSenhaOdbcPostgres),
         QStringLiteral("nao_existe")},
    };
    for (const auto& r : recusas) {
        SCOPED_TRACE(r.caso);
        try {
            OdbcConnection outra;
            outra.connect(r.texto);
            FAIL() << "connected";
        } catch (const OdbcError& e) {
            EXPECT_EQ(e.sqlState().size(), 5);
            EXPECT_TRUE(e.message().contains(r.citado)) << e.what();
            // Both passwords are looked for in every case, because the last one connects with the
            // right password and fails over the database name.
            for (const QString& senha : {QStringLiteral("segredo"), kSenhaOdbcPostgres})
                EXPECT_FALSE(QString::fromUtf8(e.what()).contains(senha)) << e.what();
        }
    }
}

// A value stays bare unless it holds a delimiter or starts with a blank; percent and dollar signs
// need nothing. Inside braces a closing brace is doubled and an opening one is not, so a}b{
// becomes {a}}b{}, where the last brace closes the value.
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
