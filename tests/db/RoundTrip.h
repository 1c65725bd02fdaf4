/*
 * Writes one row with every column filled and one with only its key, reads both back through a
 * Query and compares them field by field, then lets the server compare and sum the money column.
 * The caller passes a database already attached, in which TIPOS does not exist yet. The table is
 * left behind, so a second call on the same database fails at the create table. A failed ASSERT
 * leaves only this function, and the caller goes on.
 */
#pragma once
// The same write-and-read-back check for every way of reaching a database.
#include "core/Currency.h"
#include "db/Query.h"
#include "db/Script.h"

#include <gtest/gtest.h>

namespace tavrin::test {

inline void roundTrip(db::Database& db)
{
    using namespace tavrin::db;
    runScript(db, QStringLiteral(
                      "create table TIPOS (ID integer not null primary key, VALOR numeric(15,2), V18 numeric(18,4),"
                      " NOME char(10), DESCR varchar(60), DATA date, QUANDO timestamp, HORA time,"
                      " OBS blob sub_type 1, PEQ smallint, GRANDE bigint, TAXA double precision);"));
    const Currency big = Currency::fromCents(1234567890123); // 12.345.678.901,23
    // The 125 milliseconds are there so that a timestamp cut to whole seconds fails the
    // comparison.
    const QDateTime quando(QDate(2021, 12, 31), QTime(23, 59, 58, 125));
    // 23 characters repeated 4,000 times make 92,000, more than the 65,535 bytes one Firebird blob
    // segment can hold, so the text has to be written and read in several pieces.
    const QString longo = QString(QStringLiteral("Execução orçamentária; ")).repeated(4000);
    db.execute(
        QStringLiteral("insert into TIPOS (ID, VALOR, V18, NOME, DESCR, DATA, QUANDO, HORA, OBS, PEQ, GRANDE, TAXA)"
                       " values (:id, :valor, :v18, :nome, :descr, :data, :quando, :hora, :obs, :peq, :grande, :taxa)"),
        {{"id", 1},
         {"valor", big},
         {"v18", Currency::fromRaw(-12345678901234)},
         {"nome", "ção"},
         {"descr", "Prefeitura Municipal de São José"},
         {"data", QDate(2021, 2, 28)},
         {"quando", quando},
         {"hora", QTime(8, 30, 15)},
         {"obs", longo},
         {"peq", -7},
         {"grande", Value(std::int64_t(9000000000000000000))},
         {"taxa", 0.5}});
    db.execute(QStringLiteral("insert into TIPOS (ID) values (:id)"), {{"id", 2}}); // everything else null

    Query q(db);
    q.setSql(QStringLiteral("select * from TIPOS order by ID"));
    q.open();
    ASSERT_EQ(q.recordCount(), 2);
    EXPECT_EQ(q.field("VALOR").type(), Value::Type::Money);
    EXPECT_EQ(q.field("VALOR").asCurrency(), big);
    EXPECT_EQ(q.field("VALOR").asCurrency().format(), QStringLiteral("12.345.678.901,23"));
    EXPECT_EQ(q.field("V18").asCurrency().raw(), -12345678901234);
    // Padding counts characters, not bytes: three letters and seven blanks. Counted in UTF-8
    // bytes, the text would take five places and get only five blanks.
    EXPECT_EQ(q.field("NOME").asString(), QStringLiteral("ção       ")); // CHAR(10) blank-padded
    EXPECT_EQ(q.field("DESCR").asString(), QStringLiteral("Prefeitura Municipal de São José"));
    EXPECT_EQ(q.field("DATA").asDate(), QDate(2021, 2, 28));
    EXPECT_EQ(q.field("QUANDO").asDateTime(), quando);
    EXPECT_EQ(q.field("HORA").asTime(), QTime(8, 30, 15));
    EXPECT_EQ(q.field("OBS").asString(), longo);
    EXPECT_EQ(q.field("PEQ").asInteger(), -7);
    EXPECT_EQ(q.field("GRANDE").asInteger(), 9000000000000000000);
    // 0.5 has an exact binary form, so plain equality is right for this double.
    EXPECT_EQ(q.field("TAXA").asDouble(), 0.5);
    q.next();
    // A null field reads as empty text, 0 or zero money without throwing, so isNull is what tells
    // it from a stored zero.
    for (const char* col : {"VALOR", "NOME", "DESCR", "DATA", "QUANDO", "OBS", "PEQ"}) {
        SCOPED_TRACE(col);
        EXPECT_TRUE(q.field(col).isNull());
        EXPECT_EQ(q.field(col).asString(), QString());
        EXPECT_EQ(q.field(col).asInteger(), 0);
        EXPECT_EQ(q.field(col).asCurrency(), Currency());
    }
    q.next();
    EXPECT_TRUE(q.eof());

    // Money compared in SQL through a bound parameter, never a double.
    EXPECT_EQ(db.value(QStringLiteral("select count(*) from TIPOS where VALOR = :v"), {{"v", big}}).asInteger(), 1);
    // The sum of a money column comes back exact.
    EXPECT_EQ(db.value(QStringLiteral("select sum(VALOR) + 0.01 from TIPOS")).asCurrency(),
              big + Currency::fromCents(1));
}

} // namespace tavrin::test
