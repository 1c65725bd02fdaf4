/*
 * Exercises statements against a real Firebird database: rounding of bound money, list parameters,
 * the statement observer, the cache of prepared statements, and transactions that read, wait or
 * roll back. The tests built on the fixture start from the same four CONTA rows, and the expected
 * sums and codes follow from them. Where two users matter, a second Database attaches to the same
 * file, and lock waits are bounded so that a failure ends in an error instead of a hang.
 */
#include "DbFixtures.h"
#include "core/Currency.h"

#include "db/Query.h"
#include "db/ScalarReader.h"
#include "db/Script.h"
#include "db/StatementObserver.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

using namespace tavrin;
using namespace tavrin::db;
using tavrin::test::TempDatabase;

namespace {

class Statements : public ::testing::Test {
protected:
    // Group A sums to 30.50, group B has a single row whose amount is null, and group C has one
    // row of 5.25.
    void SetUp() override
    {
        runScript(db(),
                  QStringLiteral(
                      "create table CONTA (CODIGO integer not null primary key, GRUPO char(1), VALOR numeric(15,2));"
                      "insert into CONTA values (1, 'A', 10.00);"
                      "insert into CONTA values (2, 'A', 20.50);"
                      "insert into CONTA values (3, 'B', null);"
                      "insert into CONTA values (4, 'C', 5.25);"));
    }
    Database& db() { return t_.db(); }
    // Opens the query anew on each call, so it runs with whatever is bound at that moment. The
    // codes come in the order the SQL gives.
    QList<int> codigos(Query& q)
    {
        QList<int> out;
        for (q.open(); !q.eof(); q.next())
            out << q.field(0).asInt();
        return out;
    }
    TempDatabase t_;
};

} // namespace

// A value bound to a NUMERIC(15,2) column stores what Firebird's own cast
// gives for the same number: both round half away from zero.
TEST_F(Statements, AmountsStoredThroughAParameterEqualFirebirdsArithmetic)
{
    // raw counts ten-thousandths: 1250 is 0.1250 and must be stored as 13 cents, where rounding
    // half to even would give 12. 1249 must give 12, which catches rounding in two steps (0.1249
    // to 0.125 to 0.13).
    struct {
        std::int64_t raw;
        std::int64_t cents;
    } cases[] = {
        {1250, 13}, {-1250, -13}, {1350, 14}, {-1350, -14}, {1249, 12}, {5, 0}, {50, 1},
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.raw);
        const Currency v = Currency::fromRaw(c.raw);
        db().execute(QStringLiteral("update CONTA set VALOR = :v where CODIGO = 1"), {{"v", v}});
        // Read before the next update, which overwrites the same row.
        const Currency stored = db().value(QStringLiteral("select VALOR from CONTA where CODIGO = 1")).asCurrency();
        // The amount goes in as literal text with four places, so the rounding to the column's two
        // is done by Firebird alone and does not pass through parameter binding.
        db().execute(QStringLiteral("update CONTA set VALOR = cast(%1 as numeric(18,4)) where CODIGO = 1")
                         .arg(v.toPlainString(4)));
        const Currency bySql = db().value(QStringLiteral("select VALOR from CONTA where CODIGO = 1")).asCurrency();
        EXPECT_EQ(stored, bySql);
        EXPECT_EQ(stored, Currency::fromCents(c.cents));
        EXPECT_EQ(stored, v.rounded(2, Rounding::HalfAwayFromZero));
    }
    // Reading a value with more places than four follows the same rule.
    EXPECT_EQ(db().value(QStringLiteral("select cast(0.00005 as numeric(18,5)) from RDB$DATABASE")).asCurrency(),
              Currency::fromRaw(1));
}

TEST_F(Statements, InListGivesOneMarkerPerValueAndAnEmptyListNoRow)
{
    Query q(db());
    q.setSql(QStringLiteral("select CODIGO from CONTA where GRUPO in (:grupos) and CODIGO <> :fora order by CODIGO"));
    q.bind(QStringLiteral("fora"), 2);
    q.bindList(QStringLiteral("grupos"), {QStringLiteral("A"), QStringLiteral("C")});
    // Groups A and C hold codes 1, 2 and 4, and fora takes out 2.
    EXPECT_EQ(codigos(q), QList<int>({1, 4}));
    // A new list replaces the old one, even with a different number of values, while fora stays
    // bound.
    q.bindList(QStringLiteral("grupos"), {QStringLiteral("B")});
    EXPECT_EQ(codigos(q), QList<int>({3}));
    q.bindList(QStringLiteral("grupos"), {});
    EXPECT_EQ(codigos(q), QList<int>());

    Query nao(db());
    nao.setSql(QStringLiteral("select CODIGO from CONTA where CODIGO not in (:lista) order by CODIGO"));
    nao.bindList(QStringLiteral("lista"), {});
    // An empty list under not in must let every row through. Sending a null in its place would not
    // do: in SQL, not in (null) is true for no row.
    EXPECT_EQ(codigos(nao), QList<int>({1, 2, 3, 4}));
    nao.bindList(QStringLiteral("lista"), {1, 3});
    EXPECT_EQ(codigos(nao), QList<int>({2, 4}));

    // One value over the limit is refused already by bindList, before anything is sent to the
    // server.
    std::vector<Value> demais(Query::kMaxListValues + 1, Value(1));
    EXPECT_THROW(nao.bindList(QStringLiteral("lista"), demais), DbError);
}

TEST_F(Statements, TheObserverIsToldEachStatementAsSentWithItsValuesInMarkerOrder)
{
    // The observer holds this vector by reference and the database outlives the test body, so the
    // observer has to be removed before the vector goes away.
    std::vector<std::pair<QString, std::vector<Value>>> ditas;
    setStatementObserver(
        db(), [&](const QString& texto, const std::vector<Value>& valores) { ditas.emplace_back(texto, valores); });
    Query q(db());
    q.setSql(QStringLiteral("select CODIGO from CONTA where CODIGO <> :fora and GRUPO in (:grupos)"));
    q.bind(QStringLiteral("fora"), 2);
    q.bindList(QStringLiteral("grupos"), {QStringLiteral("A"), QStringLiteral("C")});
    q.open();
    // The values are given as c, then v, but the statement names v first, so the observer must see
    // 6.75 and then 4.
    db().execute(QStringLiteral("update CONTA set VALOR = :v where CODIGO = :c"),
                 {{QStringLiteral("c"), 4}, {QStringLiteral("v"), Currency::fromCents(675)}});
    {
        // Constructing the cursor is enough to send the statement; no row is fetched.
        Cursor c(db(), QStringLiteral("select GRUPO from CONTA where CODIGO = :c"), {{QStringLiteral("c"), 1}});
    }
    // An empty function removes the observer, so the count below is not recorded and three entries
    // remain.
    setStatementObserver(db(), {});
    db().value(QStringLiteral("select count(*) from CONTA"));

    ASSERT_EQ(ditas.size(), 3u);
    // simplified evens out blanks, so the comparison does not depend on the spacing around the
    // markers.
    EXPECT_EQ(ditas[0].first.simplified(),
              QStringLiteral("select CODIGO from CONTA where CODIGO <> ? and GRUPO in (?, ?)"));
    EXPECT_EQ(ditas[0].second, (std::vector<Value>{2, QStringLiteral("A"), QStringLiteral("C")}));
    EXPECT_EQ(ditas[1].first.simplified(), QStringLiteral("update CONTA set VALOR = ? where CODIGO = ?"));
    EXPECT_EQ(ditas[1].second, (std::vector<Value>{Currency::fromCents(675), 4}));
    EXPECT_EQ(ditas[2].first.simplified(), QStringLiteral("select GRUPO from CONTA where CODIGO = ?"));
    EXPECT_EQ(ditas[2].second, (std::vector<Value>{1}));
}

TEST_F(Statements, KeptStatementsNeverHoldATableAgainstDdl)
{
    const QString conta = QStringLiteral("select count(*) from CONTA where GRUPO = :g");
    db().atomically([&](Transaction& t) {
        for (int i = 0; i < 3; ++i)
            db().value(conta, {{"g", "A"}}, &t);
        EXPECT_EQ(db().cachedStatementCount(), 1); // prepared once for the loop
        // DDL on the same connection frees them first.
        db().execute(QStringLiteral("alter table CONTA add OBS varchar(10)"), {}, &t);
        EXPECT_EQ(db().cachedStatementCount(), 0);
        // The same text has to be prepared again after the DDL, which brings the count back to 1.
        db().value(conta, {{"g", "A"}}, &t);
        EXPECT_EQ(db().cachedStatementCount(), 1);
    });
    EXPECT_EQ(db().cachedStatementCount(), 0); // the transaction ended, so did they

    // Another workstation's DROP TABLE is not held up by statements this
    // connection ran (it would wait for them without end).
    runScript(db(), QStringLiteral("create table T (X integer);"));
    db().value(QStringLiteral("select count(*) from T"));
    Database other;
    other.connect(t_.path());
    // With a bounded wait, a table still held shows up as an error after two seconds and not as a
    // test that never ends.
    Transaction ddl(other, TransactionOptions::waitAtMost(2));
    EXPECT_NO_THROW(other.executeRaw(QStringLiteral("drop table T"), ddl));
    // Firebird carries out much of a DDL statement's work only at commit, so a table in use may be
    // reported here and not by the drop itself.
    ddl.commit();

    db().setStatementCacheSize(2);
    db().atomically([&](Transaction& t) {
        for (const char* sql : {"select 1 from CONTA", "select 2 from CONTA", "select 3 from CONTA"})
            db().value(QString::fromUtf8(sql), {}, &t);
        // Three different texts went through a cache of two, so one had to leave it.
        EXPECT_EQ(db().cachedStatementCount(), 2);
    });
}

TEST_F(Statements, ScalarReaderSumsInOneTransaction)
{
    const QString soma = QStringLiteral("select sum(VALOR) as soma_valor from CONTA where GRUPO = :g");
    Database other;
    other.connect(t_.path());
    {
        // The reader keeps one transaction for as long as it lives, which is why it sits in its
        // own block: the reader after it must start a new one.
        ScalarReader leitor(db(), TransactionOptions::readOnlySnapshot());
        EXPECT_EQ(leitor.sum(soma, {{"g", "A"}}), Currency::fromCents(3050));
        EXPECT_EQ(leitor.sum(soma, {{"g", "B"}}), Currency()); // a null sum reads 0
        // No row has group X. SQL sums no rows to null, just as it does for group B's lone null.
        EXPECT_EQ(leitor.sum(soma, {{"g", "X"}}), Currency());
        // Run without a transaction of ours, this update is committed by the time it returns; the
        // last sum of the test depends on that.
        other.execute(QStringLiteral("update CONTA set VALOR = 100 where CODIGO = 1"));
        // Every call of a snapshot reader sees the same data.
        EXPECT_EQ(leitor.sum(soma, {{"g", "A"}}), Currency::fromCents(3050));
        // The reader's transaction is read-only, so a write passed through it is refused.
        EXPECT_THROW(db().execute(QStringLiteral("update CONTA set VALOR = 0"), {}, &leitor.transaction()), DbError);
    }
    ScalarReader leitor(db());
    // A transaction begun after the update sees 100.00 + 20.50 = 120.50.
    EXPECT_EQ(leitor.sum(soma, {{"g", "A"}}), Currency::fromCents(12050));
}

TEST_F(Statements, ASecondWriterWaitsAtMostTheTimeoutThenGetsAClearError)
{
    Database other;
    other.connect(t_.path());
    // Its uncommitted update keeps the row locked until the rollback below, so the other
    // connection has something to wait for.
    Transaction holder(db());
    db().execute(QStringLiteral("update CONTA set VALOR = 1 where CODIGO = 1"), {}, &holder);

    QElapsedTimer timer;
    timer.start();
    try {
        other.atomically(
            [&](Transaction& t) {
                other.execute(QStringLiteral("update CONTA set VALOR = 2 where CODIGO = 1"), {}, &t);
            },
            TransactionOptions::waitAtMost(2));
        // FAIL returns from the test and throws nothing, so the catch below does not take it for a
        // database error.
        FAIL() << "the locked row was written";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.isLockTimeout()) << e.what();
        EXPECT_TRUE(e.message().startsWith(kMsgTempoEsperaEsgotado)) << e.what();
    }
    // The server counts the wait in whole seconds: two seconds wait at least
    // one. The upper bound only tells a bounded wait from an endless one (a
    // loaded machine may answer late, never a minute late).
    EXPECT_GE(timer.elapsed(), 900);
    EXPECT_LT(timer.elapsed(), 60000);
    // Undoes the 1 as well as freeing the row, so the 2 read at the end can only come from the
    // second connection.
    holder.rollback();
    // Once the row is free, the same write goes through.
    other.atomically(
        [&](Transaction& t) { other.execute(QStringLiteral("update CONTA set VALOR = 2 where CODIGO = 1"), {}, &t); },
        TransactionOptions::waitAtMost(1));
    EXPECT_EQ(db().value(QStringLiteral("select VALOR from CONTA where CODIGO = 1")).asCurrency(),
              Currency::fromUnits(2));
}

TEST_F(Statements, AScriptRunInOneTransactionIsAllOrNothing)
{
    // The first two lines succeed and the third repeats code 1. Had they been kept, there would be
    // five rows and group A would sum to 0.
    const QString linhas = QStringLiteral("insert into CONTA values (10, 'D', 1);\n"
                                          "update CONTA set VALOR = 0 where GRUPO = 'A';\n"
                                          "insert into CONTA values (1, 'D', 1);\n"); // duplicate key
    EXPECT_THROW(db().atomically([&](Transaction& t) { runScriptLines(db(), linhas, t); }), DbError);
    EXPECT_EQ(db().value(QStringLiteral("select count(*) from CONTA")).asInt(), 4);
    EXPECT_EQ(db().value(QStringLiteral("select sum(VALOR) from CONTA where GRUPO = 'A'")).asCurrency(),
              Currency::fromCents(3050));

    db().atomically([&](Transaction& t) {
        // The result is the number of statements run. One insert and one delete leave the table at
        // four rows again, so this 2 is what shows that both took place.
        EXPECT_EQ(
            runScript(db(),
                      QStringLiteral("insert into CONTA values (10, 'D', 1); delete from CONTA where CODIGO = 4;"), t),
            2);
    });
    EXPECT_EQ(db().value(QStringLiteral("select count(*) from CONTA")).asInt(), 4);
}
