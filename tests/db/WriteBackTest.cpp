/*
 * Drives Dataset edits against a temporary database and checks what really lands in the tables.
 * The usual path is open, edit or append, setValue, post, then applyUpdates; afterwards a separate
 * query reads the table, so a dataset that merely remembers the new value does not pass. An update
 * finds its row by the values the dataset read, so much of the checking concerns whether those
 * values survive the trip intact and are renewed after a write. Many tests therefore edit the same
 * row twice: the second applyUpdates returns 0 only if the first left the dataset in step with the
 * server.
 */
#include "DbFixtures.h"

#include "db/Dataset.h"
#include "db/Query.h"
#include "db/Script.h"

#include <gtest/gtest.h>

#include <ctime>

using namespace tavrin;
using namespace tavrin::db;
using tavrin::test::TempDatabase;

namespace {

// GoogleTest builds a new fixture object for each test, and the database is a member of it, so the
// tables and the generator start afresh and no test sees another's edits.
class WriteBack : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The script switches its terminator to ^ around the triggers, because their bodies
        // contain semicolons that would otherwise end the statement early. NOTA_BI fills ID only
        // when it arrives null, so a test may also give its own. NOTA_BU stamps a fixed time with
        // four decimals, which lets tests compare it exactly.
        runScript(db(), QStringLiteral(R"(
create table UF (SIGLA char(2) not null primary key, NOME varchar(30));
create table FORNEC (CODIGO integer not null primary key, NOME varchar(50) not null, UF char(2),
  DATACAD date, QUANDO timestamp);
create table "Conta Mista" ("Codigo" integer not null primary key, "Nome" varchar(20));
create sequence GEN_NOTA;
create table NOTA (ID integer not null primary key, NUMERO integer, SITUACAO char(1) default 'A',
  ALTERADA timestamp, FOTO blob sub_type 0);
set term ^ ;
create trigger NOTA_BI for NOTA before insert as
begin
  if (new.ID is null) then new.ID = next value for GEN_NOTA;
end^
create trigger NOTA_BU for NOTA before update as
begin
  new.ALTERADA = '2021-05-06 07:08:09.1234';
end^
set term ; ^
insert into UF values ('PB', 'Paraíba');
insert into FORNEC values (1, 'Alfa', 'PB', '2021-01-05', '2021-01-05 10:00:00');
insert into FORNEC values (2, 'Beta', 'PB', '2021-02-10', null);
insert into "Conta Mista" values (1, 'um');
)"));
    }
    Database& db() { return t_.db(); }
    // Asks the server directly instead of the dataset under test, so it shows what was stored.
    QString nome(int codigo)
    {
        return db().value(QStringLiteral("select NOME from FORNEC where CODIGO = :c"), {{"c", codigo}}).asString();
    }
    TempDatabase t_;
};

} // namespace

// The table written is the one the server names for the columns, whatever
// FROM words the column list holds.
TEST_F(WriteBack, TheUpdateTableComesFromTheColumnsRead)
{
    // The first two selects hold a "from" inside extract() and substring(), and the third has a
    // whole subselect on UF ahead of the real FROM. The fourth is a join whose table is UF, so the
    // field edited is NOME_UF. The last needs its quotes kept, since the name has a space and
    // mixed case.
    struct Case {
        const char* sql;
        const char* table;
        const char* field;
    } cases[] = {
        {"select extract(year from DATACAD) as ANO, F.* from FORNEC F", "FORNEC", "NOME"},
        {"select substring(NOME from 1 for 2) as INICIAL, CODIGO, NOME from FORNEC", "FORNEC", "NOME"},
        {"select (select first 1 U.NOME from UF U) as NOME_UF, F.CODIGO, F.NOME from FORNEC F", "FORNEC", "NOME"},
        {"select U.NOME as NOME_UF, F.CODIGO, F.NOME from UF U join FORNEC F on F.UF = U.SIGLA", "UF", "NOME_UF"},
        {"select * from \"Conta Mista\"", "\"Conta Mista\"", "Nome"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        Dataset ds(QStringLiteral("ds"), &db(), QString::fromUtf8(c.sql));
        ds.open();
        EXPECT_EQ(ds.updateTable(), QString::fromUtf8(c.table));
        ds.edit();
        ds.setValue(QString::fromUtf8(c.field), QStringLiteral("novo"));
        ds.post();
        EXPECT_EQ(ds.applyUpdates(), 0);
    }
    // The first three cases all write FORNEC's first row, so one row holds the text, not three.
    // Two would mean that an update had matched a row it was not meant for.
    EXPECT_EQ(db().value(QStringLiteral("select count(*) from FORNEC where NOME = 'novo'")).asInt(), 1);
    EXPECT_EQ(db().value(QStringLiteral("select NOME from UF")).asString(), QStringLiteral("novo"));
    EXPECT_EQ(db().value(QStringLiteral("select \"Nome\" from \"Conta Mista\"")).asString(), QStringLiteral("novo"));

    // Set by hand, the table holds.
    Dataset manual(
        QStringLiteral("manual"), &db(),
        QStringLiteral("select U.NOME as NOME_UF, F.CODIGO, F.NOME from UF U join FORNEC F on F.UF = U.SIGLA"));
    // The same join, left to itself, gave UF in the fourth case above. The name is set before
    // open() and is reported in capitals afterwards.
    manual.setUpdateTable(QStringLiteral("fornec"));
    manual.open();
    EXPECT_EQ(manual.updateTable(), QStringLiteral("FORNEC"));
}

// The column list starts with UF's NOME, as in the join of the previous test, yet the table is now
// FORNEC: here FROM starts with FORNEC, there with UF. The first column alone does not decide the
// table.
TEST_F(WriteBack, AJoinedColumnIsReadOnlyAndNeverMistakenForABaseColumn)
{
    // NOME of UF comes first under its own name; FORNEC's NOME is aliased.
    Dataset ds(
        QStringLiteral("ds"), &db(),
        QStringLiteral("select U.NOME, F.CODIGO, F.NOME as RAZAO, F.UF from FORNEC F join UF U on U.SIGLA = F.UF "
                       "order by F.CODIGO"));
    ds.open();
    EXPECT_EQ(ds.updateTable(), QStringLiteral("FORNEC"));
    ds.edit();
    try {
        ds.setValue(QStringLiteral("NOME"), QStringLiteral("Pernambuco"));
        FAIL() << "a column of UF was edited";
    } catch (const DbError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("ds: campo 'NOME' é somente leitura"));
    }
    // The refused value leaves the record in edit, so another field can be set without calling
    // edit() again.
    ds.setValue(QStringLiteral("RAZAO"), QStringLiteral("Alfa Ltda"));
    ds.post();
    ds.applyUpdates();
    EXPECT_EQ(nome(1), QStringLiteral("Alfa Ltda")); // written under its own column name
    EXPECT_EQ(db().value(QStringLiteral("select NOME from UF")).asString(), QStringLiteral("Paraíba"));
    // Matched by FORNEC's columns only: editing again finds the row.
    ds.edit();
    // The row now holds 'Alfa Ltda'. If the dataset still matched by the 'Alfa' it first read,
    // this second update would find nothing.
    ds.setValue(QStringLiteral("RAZAO"), QStringLiteral("Alfa S/A"));
    ds.post();
    EXPECT_EQ(ds.applyUpdates(), 0);
    EXPECT_EQ(nome(1), QStringLiteral("Alfa S/A"));
}

TEST_F(WriteBack, ValuesTheServerFillsAreReadBackSoTheRowAppliesAgain)
{
    Dataset ds(QStringLiteral("cdsNota"), &db(), QStringLiteral("select * from NOTA"));
    ds.open();
    ds.append();
    // ID and SITUACAO are left unset on purpose. The default 'A' applies only when the insert
    // omits the column, since an explicit null would be stored as null.
    ds.setValue(QStringLiteral("NUMERO"), 10);
    ds.post();
    ds.applyUpdates();
    EXPECT_EQ(ds.value(QStringLiteral("ID")).asInt(), 1);                            // the trigger's
    EXPECT_EQ(ds.value(QStringLiteral("SITUACAO")).asString(), QStringLiteral("A")); // the default

    ds.edit();
    ds.setValue(QStringLiteral("NUMERO"), 11);
    ds.post();
    EXPECT_EQ(ds.applyUpdates(), 0);
    // The update trigger's timestamp, to the ten-thousandth, came back too.
    EXPECT_EQ(ds.value(QStringLiteral("ALTERADA")).tenthsOfMillisecond(), 4);
    // The previous update made the trigger change ALTERADA on the server. This third write finds
    // the row only if that new timestamp was read back, fraction included.
    ds.edit();
    ds.setValue(QStringLiteral("NUMERO"), 12);
    ds.post();
    EXPECT_EQ(ds.applyUpdates(), 0);
    EXPECT_EQ(db().value(QStringLiteral("select NUMERO from NOTA where ID = 1")).asInt(), 12);
    // Still one row: the later posts updated the appended record and did not insert it again.
    EXPECT_EQ(db().value(QStringLiteral("select count(*) from NOTA")).asInt(), 1);
}

TEST_F(WriteBack, TimestampFractionsAndBinaryBlobsSurviveTheRoundTrip)
{
    QByteArray foto;
    // 7 and 256 share no factor, so any 256 bytes in a row hold all the values: 0, 7, 14 up to
    // 252, then 3. The length of 70000 is also more than a 16-bit count can hold (65535).
    for (int i = 0; i < 70000; ++i)
        foto.append(char(i * 7 % 256)); // every byte value, NULs, invalid UTF-8
    db().execute(
        QStringLiteral("insert into NOTA (ID, NUMERO, ALTERADA, FOTO) values (5, 1, '2021-03-04 05:06:07.1234', :f)"),
        {{"f", Value::bytes(foto)}});
    Dataset ds(QStringLiteral("cdsNota"), &db(), QStringLiteral("select ID, NUMERO, ALTERADA, FOTO from NOTA"));
    ds.open();
    EXPECT_EQ(ds.field(QStringLiteral("FOTO")).type, FieldType::Blob);
    const Value quando = ds.value(QStringLiteral("ALTERADA"));
    // The stored .1234 second splits in two: 123 whole milliseconds go into the QDateTime, which
    // can hold no finer part, and the remaining 4 tenths of a millisecond are kept beside it.
    EXPECT_EQ(quando.asDateTime(), QDateTime(QDate(2021, 3, 4), QTime(5, 6, 7, 123)));
    EXPECT_EQ(quando.tenthsOfMillisecond(), 4);
    EXPECT_EQ(ds.value(QStringLiteral("FOTO")).asBytes(), foto);

    // The where-all match holds the fraction: without it the row is not found.
    ds.edit();
    ds.setValue(QStringLiteral("NUMERO"), 2);
    ds.post();
    EXPECT_EQ(ds.applyUpdates(), 0);

    // A blob written from the dataset reads back byte for byte.
    QByteArray outra = foto;
    outra[0] = '\0';
    // The length is passed explicitly, so the two bytes are taken as raw data. Neither can occur
    // in valid UTF-8, so treating the blob as text would damage it.
    outra.append("\xff\xfe", 2);
    ds.edit();
    ds.setValue(QStringLiteral("FOTO"), Value::bytes(outra));
    ds.post();
    ds.applyUpdates();
    EXPECT_EQ(db().value(QStringLiteral("select FOTO from NOTA where ID = 5")).asBytes(), outra);
    EXPECT_EQ(
        db().value(QStringLiteral("select count(*) from NOTA where ALTERADA = '2021-05-06 07:08:09.1234'")).asInt(), 1);
}

// São Paulo time skipped the midnight that began daylight saving (until
// 2019): a date or timestamp in that hour is still a value, read, shown,
// coerced and matched when written back.
TEST_F(WriteBack, AMidnightSkippedByDaylightSavingIsStillAValue)
{
    // Changes the zone of the whole process and puts it back in the destructor, which also runs
    // when a failed ASSERT leaves the test early. The old value is taken by the member
    // initializer, before the constructor overwrites it. isNull() tells a variable that was not
    // set from one set to empty, and tzset() makes the C library take up each change.
    struct LocalZone {
        QByteArray old = qgetenv("TZ");
        LocalZone()
        {
            qputenv("TZ", "America/Sao_Paulo");
            tzset();
        }
        ~LocalZone()
        {
            if (old.isNull())
                qunsetenv("TZ");
            else
                qputenv("TZ", old);
            tzset();
        }
    } zone;
    // Half past midnight does not exist on that day in this zone. On a machine where the zone does
    // not load the time would be valid and the rest would prove nothing, so the test stops here.
    ASSERT_FALSE(QDateTime(QDate(2018, 11, 4), QTime(0, 30)).isValid()) << "the zone did not take";
    db().execute(QStringLiteral("insert into FORNEC values (3, 'Gama', 'PB', '2018-11-04', '2018-11-04 00:30:00')"));
    EXPECT_EQ(db().value(QStringLiteral("select QUANDO from FORNEC where CODIGO = 3")).asString(),
              QStringLiteral("04/11/2018 00:30:00"));

    Dataset ds(QStringLiteral("cdsFornec"), &db(),
               QStringLiteral("select CODIGO, NOME, DATACAD, QUANDO from FORNEC where CODIGO = 3"));
    // The fields are declared by hand to force DATACAD into a timestamp: a bare date becomes 00:00
    // of that day, which falls inside the skipped hour.
    ds.addField(QStringLiteral("CODIGO"), FieldType::Integer);
    ds.addField(QStringLiteral("NOME"), FieldType::String, 50);
    ds.addField(QStringLiteral("DATACAD"), FieldType::DateTime); // a date read into a timestamp field
    ds.addField(QStringLiteral("QUANDO"), FieldType::DateTime).setFormat(QStringLiteral("dd/MM/yyyy HH:mm"));
    ds.open();
    EXPECT_EQ(ds.value(QStringLiteral("DATACAD")).asDate(), QDate(2018, 11, 4));
    EXPECT_EQ(ds.field(QStringLiteral("QUANDO")).displayText(ds.value(QStringLiteral("QUANDO"))),
              QStringLiteral("04/11/2018 00:30"));
    // Only NOME changes, but the row is looked up by DATACAD and QUANDO too. A skipped time turned
    // into null or moved by an hour would match no row.
    ds.edit();
    ds.setValue(QStringLiteral("NOME"), QStringLiteral("Gama 2"));
    ds.post();
    EXPECT_EQ(ds.applyUpdates(), 0); // found by every value as read
    EXPECT_EQ(nome(3), QStringLiteral("Gama 2"));
}

TEST_F(WriteBack, TooLongTextIsRefusedAtSetValueNamingTheField)
{
    Dataset ds(QStringLiteral("cdsFornec"), &db(), QStringLiteral("select CODIGO, NOME, UF from FORNEC"));
    ds.open();
    EXPECT_EQ(ds.field(QStringLiteral("NOME")).size, 50);
    ds.edit();
    try {
        ds.setValue(QStringLiteral("NOME"), QString(60, u'x'));
        FAIL() << "a 60-character text went into a 50-character field";
    } catch (const DbError& e) {
        EXPECT_EQ(e.message(), kMsgTextoLongo.arg(QStringLiteral("NOME")).arg(50).arg(60));
    }
    // Each ç takes two bytes in UTF-8, so this text has 100 bytes but exactly the 50 characters
    // allowed.
    ds.setValue(QStringLiteral("NOME"), QString(50, u'ç')); // characters, not bytes
    // Three characters for a char(2). The refusal leaves NOME as set just before, and the post
    // below still goes through.
    EXPECT_THROW(ds.setValue(QStringLiteral("UF"), QStringLiteral("PBX")), DbError);
    ds.post();
    EXPECT_EQ(ds.applyUpdates(), 0);
    EXPECT_EQ(nome(1), QString(50, u'ç'));
}

TEST_F(WriteBack, AReadOnlyDatasetRefusesEveryChange)
{
    Dataset ds(QStringLiteral("cdsFornec"), &db(), QStringLiteral("select * from FORNEC order by CODIGO"));
    ds.setReadOnly(true);
    ds.open();
    EXPECT_THROW(ds.edit(), DbError);
    EXPECT_THROW(ds.insert(), DbError);
    EXPECT_THROW(ds.append(), DbError);
    EXPECT_THROW(ds.deleteRecord(), DbError);
    // The refusals come before any change of state: the dataset is not left in edit or insert, and
    // both rows are still there.
    EXPECT_EQ(ds.state(), Dataset::State::Browse);
    EXPECT_EQ(ds.recordCount(), 2);
    EXPECT_EQ(ds.changeCount(), 0);
}

TEST_F(WriteBack, RowsAlikeInEveryColumnAreStillUpdated)
{
    runScript(db(), QStringLiteral("create table REL (REL char(3), VALOR integer);"
                                   "insert into REL values ('001', 1); insert into REL values ('001', 1);"));
    Dataset ds(QStringLiteral("cdsRel"), &db(), QStringLiteral("select * from REL"));
    ds.open();
    ds.edit();
    ds.setValue(QStringLiteral("VALOR"), 2);
    ds.post();
    EXPECT_EQ(ds.applyUpdates(), 0);
    // The table has no key and the two rows are equal, so the match takes both: 2 + 2 = 4. Had one
    // row alone changed, the sum would be 3.
    EXPECT_EQ(db().value(QStringLiteral("select sum(VALOR) from REL")).asInt(), 4);
}
