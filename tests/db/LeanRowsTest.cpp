// A dataset keeps the rows it reads column by column and makes values only
// when a field is read: what it gives must be what the query gives, for
// every type, null and block of rows; the hooks that run while rows are read
// (calculated fields) may read the database themselves.
#include "DbFixtures.h"
#include "core/Currency.h"

#include "db/Dataset.h"
#include "db/Query.h"
#include "db/Script.h"

#include <gtest/gtest.h>

using namespace tavrin;
using namespace tavrin::db;
using tavrin::test::TempDatabase;

namespace {

// 1,100 rows (more than one block of the store), every column null now and then.
const char* kTipos = R"(
create table TIPOS (ID integer not null primary key, PEQ smallint, GRANDE bigint, VALOR numeric(15,2),
  TAXA numeric(18,4), REAL_ double precision, DIA date, HORA time, QUANDO timestamp, NOME varchar(30),
  SIGLA char(3), TEXTO blob sub_type 1, BIN blob sub_type 0, ATIVO boolean);
set term ^ ;
execute block as
declare i integer = 0;
begin
  while (i < 1100) do begin
    insert into TIPOS values (:i,
      iif(mod(:i, 7) = 0, null, mod(:i, 300) - 150),
      cast(:i as bigint) * 1000000007,
      iif(mod(:i, 5) = 0, null, (:i - 500) * 1.37),
      cast(:i as numeric(18,4)) / 7,
      iif(mod(:i, 9) = 0, null, :i / 7e0),
      iif(mod(:i, 11) = 0, null, dateadd(:i day to date '2020-01-01')),
      dateadd(:i * 37 second to time '01:02:03.4567'),
      iif(mod(:i, 13) = 0, null, dateadd(:i * 3601 second to timestamp '2021-03-04 05:06:07.8901')),
      iif(mod(:i, 17) = 0, null, iif(mod(:i, 19) = 0, '', iif(mod(:i, 3) = 0, 'ação nº ' || :i, 'x' || :i))),
      iif(mod(:i, 2) = 0, 'AB', 'ÇÃO'),
      iif(mod(:i, 4) = 0, null, 'linha ' || :i || ' é longa'),
      iif(mod(:i, 2) = 0, x'00FF7F80', null),
      iif(mod(:i, 4) = 0, null, mod(:i, 3) = 1));
    i = i + 1;
  end
end^
set term ; ^
)";

} // namespace

TEST(LeanRows, EveryTypeReadsBackAsTheQueryGivesIt)
{
    TempDatabase t;
    runScript(t.db(), QString::fromUtf8(kTipos));
    const QString sql = QStringLiteral("select * from TIPOS order by ID");
    Query q(t.db());
    q.setSql(sql);
    q.open();
    Dataset ds(QStringLiteral("cdsTipos"), &t.db(), sql);
    ds.setReadOnly(true);
    ds.open();
    ASSERT_EQ(ds.recordCount(), 1100);
    ASSERT_EQ(ds.fieldCount(), int(q.columns().size()));
    int nulls = 0;
    for (int r = 0; !q.eof(); q.next(), ++r) {
        for (int c = 0; c < ds.fieldCount(); ++c) {
            const Value want = q.field(c), got = ds.valueAt(r, c);
            ASSERT_EQ(got.type(), want.type()) << "row " << r << ", " << qPrintable(ds.fieldAt(c).name);
            ASSERT_TRUE(got == want) << "row " << r << ", " << qPrintable(ds.fieldAt(c).name) << ": "
                                     << qPrintable(got.asString()) << " vs " << qPrintable(want.asString());
            ASSERT_EQ(got.tenthsOfMillisecond(), want.tenthsOfMillisecond());
            nulls += got.isNull();
        }
    }
    EXPECT_GT(nulls, 1000);
    // The current row reads the same way, and sums run over the kept rows.
    ASSERT_TRUE(ds.locate(QStringLiteral("ID"), {1001}));
    EXPECT_EQ(ds.value(QStringLiteral("NOME")).asString(), QStringLiteral("x1001"));
    EXPECT_EQ(ds.value(QStringLiteral("HORA")).tenthsOfMillisecond(), 7);
    EXPECT_EQ(ds.sum(QStringLiteral("VALOR")),
              t.db().value(QStringLiteral("select sum(VALOR) from TIPOS")).asCurrency());
}

TEST(LeanRows, HooksWhileReadingAndChangesToRowsAsRead)
{
    TempDatabase t;
    runScript(t.db(),
              QStringLiteral("create table ITEM (ID integer not null primary key, NOME varchar(20), GRUPO integer);"
                             "insert into ITEM values (1, 'um', 10); insert into ITEM values (2, 'dois', 20);"
                             "insert into ITEM values (3, 'três', 10);"));
    Dataset ds(QStringLiteral("cdsItem"), &t.db(), QStringLiteral("select * from ITEM order by ID"));
    ds.addField(QStringLiteral("ID"), FieldType::Integer);
    ds.addField(QStringLiteral("NOME"), FieldType::String, 20);
    ds.addField(QStringLiteral("GRUPO"), FieldType::Integer);
    ds.addCalculatedField(QStringLiteral("NO_GRUPO"), FieldType::Integer);
    ds.addCalculatedField(QStringLiteral("ROTULO"), FieldType::String, 30);
    int failAt = 0;
    ds.onCalcFields = [&](Dataset& d) {
        if (d.value(QStringLiteral("ID")).asInt() == failAt)
            throw DbError(QStringLiteral("falhou"));
        // A statement of its own while the dataset's cursor is still open.
        d.setValue(QStringLiteral("NO_GRUPO"),
                   t.db().value(QStringLiteral("select count(*) from ITEM where GRUPO = :g"),
                                {{"g", d.value(QStringLiteral("GRUPO"))}}));
        d.setValue(QStringLiteral("ROTULO"), d.value(QStringLiteral("NOME")).asString().toUpper());
    };
    auto list = [&] {
        QStringList out;
        for (ds.first(); !ds.eof(); ds.next())
            out << QStringLiteral("%1:%2:%3")
                       .arg(ds.value(QStringLiteral("ID")).asString(), ds.value(QStringLiteral("ROTULO")).asString(),
                            ds.value(QStringLiteral("NO_GRUPO")).asString());
        return out.join(u' ');
    };

    // A hook that fails while the rows are read leaves the dataset closed, ready to open again.
    failAt = 2;
    EXPECT_THROW(ds.open(), DbError);
    EXPECT_FALSE(ds.active());
    EXPECT_EQ(ds.fieldCount(), 5);
    failAt = 0;
    ds.open();
    EXPECT_EQ(list(), QStringLiteral("1:UM:2 2:DOIS:1 3:TRÊS:2"));

    // Edited, deleted and appended rows, then the log taken back: the rows as read again.
    ds.first();
    ds.edit();
    ds.setValue(QStringLiteral("NOME"), QStringLiteral("one"));
    ds.post();
    ds.next();
    ds.deleteRecord();
    ds.append();
    ds.setValue(QStringLiteral("ID"), 4);
    ds.setValue(QStringLiteral("NOME"), QStringLiteral("quatro"));
    ds.post();
    EXPECT_EQ(list(), QStringLiteral("1:ONE:2 3:TRÊS:2 4:QUATRO:0"));
    EXPECT_EQ(ds.changeCount(), 3);
    ds.cancelUpdates();
    EXPECT_EQ(ds.changeCount(), 0);
    EXPECT_EQ(list(), QStringLiteral("1:UM:2 3:TRÊS:2 2:DOIS:1")); // a deleted row comes back at the end

    // Applied changes stay; the rows as read of the other rows are untouched.
    ASSERT_TRUE(ds.locate(QStringLiteral("ID"), {3}));
    ds.edit();
    ds.setValue(QStringLiteral("GRUPO"), 20);
    ds.post();
    ds.applyUpdates();
    ds.refresh();
    EXPECT_EQ(list(), QStringLiteral("1:UM:1 2:DOIS:2 3:TRÊS:2"));
}
