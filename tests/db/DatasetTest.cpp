/*
 * Drives a dataset through its whole life: declaring fields, opening it from a query or creating
 * it in memory, editing, ordering, filtering, locating and writing back. Rows change through
 * append, insert or edit, then setValue and post, and the table sees nothing until applyUpdates
 * sends the collected changes. The DatasetDb tests therefore check two sides: the dataset itself,
 * and the table as read by a separate query. The plain Dataset tests need no database. One locate
 * check runs both on rows appended in memory and on rows read from a table, so its expected
 * numbers hold for either source.
 */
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

// Googletest builds a new fixture object for each test, so every test starts from its own database
// with the same three suppliers and may change them freely.
class DatasetDb : public ::testing::Test {
protected:
    // The nulls are placed on purpose for the checks: row 2 lacks DATACAD and OBS, row 3 lacks UF
    // and SALDO. Many expected strings below repeat these literals, so changing a value here
    // breaks tests far from this place.
    void SetUp() override
    {
        runScript(db(),
                  QStringLiteral("create table FORNEC (CODIGO integer not null primary key, NOME varchar(40) not null,"
                                 " UF char(2), SALDO numeric(15,2), DATACAD date, OBS blob sub_type 1);"
                                 "insert into FORNEC values (1, 'Alfa', 'PB', 100.10, '2021-01-05', 'primeiro');"
                                 "insert into FORNEC values (2, 'Beta', 'PE', 200.20, null, null);"
                                 "insert into FORNEC values (3, 'Gama', null, null, '2021-03-01', null);"));
    }
    Database& db() { return t_.db(); }

    // The persistent fields the forms declare for the table.
    void declare(Dataset& ds)
    {
        // OBS is left undeclared, so a "select *" always brings one column more than the dataset
        // knows.
        ds.addField(QStringLiteral("CODIGO"), FieldType::Integer).setRequired();
        ds.addField(QStringLiteral("NOME"), FieldType::String, 40).setLabel(QStringLiteral("Nome"));
        ds.addField(QStringLiteral("UF"), FieldType::FixedChar, 2);
        ds.addField(QStringLiteral("SALDO"), FieldType::Currency).setFormat(QStringLiteral("#,##0.00"));
        ds.addField(QStringLiteral("DATACAD"), FieldType::Date);
    }
    // Reads the table through its own Query and not through the dataset under test, so pending
    // edits don't show up here. Each row becomes one string in key order; a null UF gives an empty
    // part and a null SALDO gives 0,00, as in "3|Gama||0,00".
    QStringList rows()
    {
        Query q(db());
        q.setSql(QStringLiteral("select CODIGO, NOME, UF, SALDO from FORNEC order by CODIGO"));
        q.open();
        QStringList out;
        for (; !q.eof(); q.next())
            out << QStringLiteral("%1|%2|%3|%4")
                       .arg(q.field(0).asString(), q.field(1).asString(), q.field(2).asString(),
                            q.field(3).asCurrency().format());
        return out;
    }

    // Datasets in the test bodies hold a pointer to this database. They are locals of the body and
    // so are destroyed before the fixture member.
    TempDatabase t_;
};

} // namespace

TEST_F(DatasetDb, OpenNeedsEveryDeclaredFieldAndIgnoresExtraColumns)
{
    // The query supplies two of the five declared fields, which must make open() fail.
    Dataset ds(QStringLiteral("cdsFornec"), &db(), QStringLiteral("select CODIGO, NOME from FORNEC"));
    declare(ds);
    // A try block is used in place of EXPECT_THROW because the message is checked too: it has to
    // name a missing field. FAIL() returns from the test if open() succeeds.
    try {
        ds.open();
        FAIL() << "opened without UF, SALDO, DATACAD";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("'UF'"))) << e.what();
    }
    // The failed open leaves the dataset closed but usable: the same object, with the same
    // declared fields, is opened next with another text.
    EXPECT_FALSE(ds.active());

    ds.reopen(QStringLiteral("select * from FORNEC order by CODIGO")); // OBS is extra
    ASSERT_TRUE(ds.active());
    EXPECT_EQ(ds.recordCount(), 3);
    EXPECT_EQ(ds.fieldIndex(QStringLiteral("OBS")), -1);
    EXPECT_EQ(ds.value(QStringLiteral("UF")).asString(), QStringLiteral("PB"));
    // Money is compared in whole cents, so 100.10 is 10010 and no floating-point rounding enters
    // the check.
    EXPECT_EQ(ds.value(QStringLiteral("SALDO")).asCurrency(), Currency::fromCents(10010));
    EXPECT_EQ(ds.field(QStringLiteral("SALDO")).displayText(ds.value(QStringLiteral("SALDO"))),
              QStringLiteral("100,10"));

    // Fields declared from the columns when none are declared.
    Dataset dyn(QStringLiteral("dyn"), &db(), QStringLiteral("select CODIGO, SALDO, DATACAD from FORNEC"));
    dyn.open();
    ASSERT_EQ(dyn.fieldCount(), 3);
    // The types come from the column definitions: numeric(15,2) becomes Currency and date becomes
    // Date.
    EXPECT_EQ(dyn.fieldAt(1).type, FieldType::Currency);
    EXPECT_EQ(dyn.fieldAt(2).type, FieldType::Date);
    // Declared fields would stay and make this one-column query fail, as UF did above. Fields
    // taken from the columns are rebuilt instead, with the size of varchar(40).
    dyn.reopen(QStringLiteral("select NOME from FORNEC")); // such fields follow the new text
    ASSERT_EQ(dyn.fieldCount(), 1);
    EXPECT_EQ(dyn.fieldAt(0).size, 40);
    // Goes back to the text given to the constructor and leaves the dataset closed, so a caller
    // has to open it again to see rows.
    dyn.restoreDefaultCommandText();
    EXPECT_FALSE(dyn.active());
    EXPECT_EQ(dyn.commandText(), QStringLiteral("select CODIGO, SALDO, DATACAD from FORNEC"));

    // Parameters of the command text.
    Dataset par(QStringLiteral("par"), &db(), QStringLiteral("select * from FORNEC where UF = :uf"));
    declare(par);
    // The value must be set before open(), which runs the query. Beta is the one supplier in PE.
    par.setParam(QStringLiteral("uf"), QStringLiteral("PE"));
    par.open();
    EXPECT_EQ(par.recordCount(), 1);
    EXPECT_EQ(par.value(QStringLiteral("NOME")).asString(), QStringLiteral("Beta"));
}

TEST_F(DatasetDb, InsertEditDeleteThenApplyWritesExactlyThoseRows)
{
    Dataset ds(QStringLiteral("cdsFornec"), &db(), QStringLiteral("select * from FORNEC order by CODIGO"));
    declare(ds);
    int beforePost = 0;
    // The hook can veto a post by throwing. The counter goes up before the check, so a refused
    // post is counted as well.
    ds.beforePost = [&](Dataset& d) {
        ++beforePost;
        if (d.value(QStringLiteral("NOME")).asString().isEmpty())
            throw std::runtime_error("nome vazio");
    };
    ds.open();
    EXPECT_EQ(ds.changeCount(), 0);

    ds.append();
    ds.setValue(QStringLiteral("CODIGO"), 4);
    // After a refusal the new row and its CODIGO are still pending, so the test just fills in NOME
    // and posts again without another append().
    EXPECT_THROW(ds.post(), std::runtime_error); // the hook refuses; still inserting
    EXPECT_EQ(ds.state(), Dataset::State::Insert);
    ds.setValue(QStringLiteral("NOME"), QStringLiteral("Delta"));
    // Text is converted to the field's type with a dot for thousands and a comma for decimals, so
    // this is 1234.56.
    ds.setValue(QStringLiteral("SALDO"), QStringLiteral("1.234,56"));
    ds.post();
    EXPECT_EQ(ds.recordCount(), 4);

    ASSERT_TRUE(ds.locate(QStringLiteral("CODIGO"), {2}));
    ds.edit();
    ds.setValue(QStringLiteral("SALDO"), Currency::fromCents(12345678901234));
    // An empty Value stands for null, so the apply has to clear UF in the table.
    ds.setValue(QStringLiteral("UF"), Value());
    ds.post();

    // The stored name is "Gama"; the lower-case key matches because case is ignored here.
    ASSERT_TRUE(ds.locate(QStringLiteral("NOME"), {QStringLiteral("gama")}, /*caseInsensitive*/ true));
    ds.deleteRecord();
    // One insert, one update and one delete are in the log.
    EXPECT_EQ(ds.changeCount(), 3);
    // The refused post, its repeat and the edit make three; deleteRecord() does not run the hook.
    EXPECT_EQ(beforePost, 3);
    EXPECT_EQ(rows(), QStringList({"1|Alfa|PB|100,10", "2|Beta|PE|200,20", "3|Gama||0,00"})); // nothing yet

    // The result is the number of refused rows, so 0 means that everything was written and the log
    // is empty again.
    EXPECT_EQ(ds.applyUpdates(), 0);
    EXPECT_EQ(ds.changeCount(), 0);
    EXPECT_EQ(rows(), QStringList({"1|Alfa|PB|100,10", "2|Beta||123.456.789.012,34", "4|Delta||1.234,56"}));
    // The untouched column of the edited row kept its value.
    EXPECT_EQ(db().value(QStringLiteral("select DATACAD from FORNEC where CODIGO = 1")).asDate(), QDate(2021, 1, 5));

    // Applied rows can be edited again: the new originals are used.
    ASSERT_TRUE(ds.locate(QStringLiteral("CODIGO"), {4}));
    ds.edit();
    ds.setValue(QStringLiteral("NOME"), QStringLiteral("Delta 2"));
    ds.post();
    // This second apply succeeds only if the first one made the written values of row 4 the new
    // originals to compare with.
    ds.applyUpdates();
    EXPECT_EQ(rows().last(), QStringLiteral("4|Delta 2||1.234,56"));
}

TEST_F(DatasetDb, RowChangedByAnotherConnectionIsRefused)
{
    // The dataset reads its rows before the other connection writes, so the originals it holds for
    // row 2 are out of date by the time of the apply.
    Dataset ds(QStringLiteral("cdsFornec"), &db(), QStringLiteral("select * from FORNEC order by CODIGO"));
    declare(ds);
    ds.open();
    Database other;
    other.connect(t_.path());
    other.execute(QStringLiteral("update FORNEC set SALDO = 999 where CODIGO = 2"));

    // The log gets an insert, then the conflicting update, then a delete. With valid changes on
    // both sides of the conflict, the test can tell a full undo from a partial one.
    ds.append();
    ds.setValue(QStringLiteral("CODIGO"), 5);
    ds.setValue(QStringLiteral("NOME"), QStringLiteral("Épsilon"));
    ds.post();
    ASSERT_TRUE(ds.locate(QStringLiteral("CODIGO"), {2}));
    ds.edit();
    ds.setValue(QStringLiteral("NOME"), QStringLiteral("Beta alterado"));
    ds.post();
    ASSERT_TRUE(ds.locate(QStringLiteral("CODIGO"), {1}));
    ds.deleteRecord();
    // Taken after the other connection's update, so it already contains the 999 that must survive.
    const QStringList before = rows();

    try {
        // Called without a mode, the apply is all or nothing: one refused row throws and undoes
        // the others.
        ds.applyUpdates();
        FAIL() << "a row changed meanwhile was overwritten";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.isRowChanged());
        EXPECT_EQ(e.message(), QStringLiteral("O registro foi alterado ou excluído por outro usuário."));
    }
    EXPECT_EQ(rows(), before);      // nothing of that apply was written
    EXPECT_EQ(ds.changeCount(), 3); // the change log is kept

    // A batch apply writes the rest and keeps the refused row in the log.
    EXPECT_EQ(ds.applyUpdates(Dataset::ApplyMode::SkipRefused), 1);
    ASSERT_EQ(ds.lastApplyErrors().size(), 1u);
    EXPECT_EQ(ds.changeCount(), 1);
    EXPECT_EQ(rows(), QStringList({"2|Beta|PE|999,00", "3|Gama||0,00", "5|Épsilon||0,00"}));

    // The database's own refusals come back the same way.
    ds.cancelUpdates();
    ds.append();
    ds.setValue(QStringLiteral("CODIGO"), 3); // duplicate key
    ds.setValue(QStringLiteral("NOME"), QStringLiteral("Outro"));
    ds.post();
    try {
        ds.applyUpdates();
        FAIL();
    } catch (const DbError& e) {
        // Callers can tell a duplicate key from a row changed by someone else by asking the error,
        // without reading its text.
        EXPECT_TRUE(e.isUniqueKey());
    }
}

TEST_F(DatasetDb, OnlyStoredColumnsOfTheTableAreWritten)
{
    // Adds the two kinds of column that a query can return but an apply must leave out: one
    // computed by the server and one that belongs to a joined table.
    runScript(db(), QStringLiteral("alter table FORNEC add DOBRO computed by (SALDO * 2);"
                                   "create table UF (SIGLA char(2) not null primary key, NOME varchar(30));"
                                   "insert into UF values ('PB', 'Paraíba');"));
    Dataset ds(QStringLiteral("cdsFornec"), &db(),
               QStringLiteral("select F.*, U.NOME as NOME_UF from FORNEC F left join UF U on U.SIGLA = F.UF "
                              "order by F.CODIGO"));
    declare(ds);
    ds.addField(QStringLiteral("DOBRO"), FieldType::Currency);
    ds.addField(QStringLiteral("NOME_UF"), FieldType::String, 30);
    ds.open();
    // No table was named to the dataset; of the two tables in the join it has to pick the one
    // whose rows it edits.
    EXPECT_EQ(ds.updateTable(), QStringLiteral("FORNEC"));
    // Twice 100.10 is 200.20, or 20020 cents.
    EXPECT_EQ(ds.value(QStringLiteral("DOBRO")).asCurrency(), Currency::fromCents(20020));
    EXPECT_EQ(ds.value(QStringLiteral("NOME_UF")).asString(), QStringLiteral("Paraíba"));
    ds.edit();
    ds.setValue(QStringLiteral("SALDO"), Currency::fromUnits(1));
    // The refused assignment does not end the edit: the post that follows still stores the new
    // SALDO.
    EXPECT_THROW(ds.setValue(QStringLiteral("NOME_UF"), QStringLiteral("outro")), DbError); // read from UF
    ds.post();
    ds.append();
    ds.setValue(QStringLiteral("CODIGO"), 7);
    ds.setValue(QStringLiteral("NOME"), QStringLiteral("Novo"));
    // Unlike the joined column, the computed one accepts a value in the dataset. The apply leaves
    // it out of the insert, since the server would reject a write to it.
    ds.setValue(QStringLiteral("DOBRO"), Currency::fromUnits(5)); // computed by the database
    ds.post();
    EXPECT_EQ(ds.applyUpdates(), 0);
    EXPECT_EQ(rows().first(), QStringLiteral("1|Alfa|PB|1,00"));
    EXPECT_EQ(rows().last(), QStringLiteral("7|Novo||0,00"));
    EXPECT_EQ(db().value(QStringLiteral("select NOME from UF")).asString(), QStringLiteral("Paraíba"));
    // The computed column comes back as the server worked it out.
    ASSERT_TRUE(ds.locate(QStringLiteral("CODIGO"), {1}));
    // SALDO was set to 1, so the server's figure is 2. The dataset shows it without being
    // reopened, so the apply must have read it back.
    EXPECT_EQ(ds.value(QStringLiteral("DOBRO")).asCurrency(), Currency::fromUnits(2));
}

TEST_F(DatasetDb, ApplyInsideTheCallersTransaction)
{
    // The condition matches no row: the dataset opens empty, but with its structure and its target
    // table known.
    Dataset ds(QStringLiteral("cdsFornec"), &db(), QStringLiteral("select * from FORNEC where CODIGO = 0"));
    declare(ds);
    ds.open();
    auto add = [&](int codigo, const char* nome) {
        ds.append();
        ds.setValue(QStringLiteral("CODIGO"), codigo);
        ds.setValue(QStringLiteral("NOME"), nome);
        ds.post();
    };
    // The builder's pattern: delete its old rows, apply the new ones, all or nothing.
    add(10, "Novo");
    // The order matters. Row 10 is written first and is valid by itself, so finding it gone
    // afterwards proves that the refusal undid it.
    add(1, "Repetido"); // key already in the table
    // The error passes through atomically(), which rolls back the whole transaction, the delete
    // included. The dataset's log is not part of that and keeps both rows for another try.
    EXPECT_THROW(db().atomically([&](Transaction& t) {
        db().execute(QStringLiteral("delete from FORNEC where CODIGO = 3"), {}, &t);
        ds.applyUpdates(Dataset::ApplyMode::AllOrNothing, &t);
    }),
                 DbError);
    EXPECT_EQ(rows().size(), 3); // the delete was undone with the rest
    EXPECT_EQ(ds.changeCount(), 2);

    // Inside the caller's transaction a refusal undoes only this apply.
    db().atomically([&](Transaction& t) {
        db().execute(QStringLiteral("delete from FORNEC where CODIGO = 3"), {}, &t);
        // EXPECT_THROW catches the error inside the lambda, so atomically() never sees it and the
        // transaction carries on to its commit.
        EXPECT_THROW(ds.applyUpdates(Dataset::ApplyMode::AllOrNothing, &t), DbError);
        // The count runs in the same transaction t, so it sees what the failed apply left behind:
        // row 10 is not there.
        EXPECT_EQ(db().value(QStringLiteral("select count(*) from FORNEC where CODIGO = 10"), {}, &t).asInt(), 0);
        // Finds the pending "Repetido" row, not Alfa, because the dataset opened empty. Giving it
        // the free key 11 lets the repeated apply succeed. A failing ASSERT_TRUE would leave just
        // the lambda, not the test.
        ASSERT_TRUE(ds.locate(QStringLiteral("CODIGO"), {1}));
        ds.edit();
        ds.setValue(QStringLiteral("CODIGO"), 11);
        ds.post();
        EXPECT_EQ(ds.applyUpdates(Dataset::ApplyMode::AllOrNothing, &t), 0);
    });
    // Row 3 is missing because the delete was committed this time, together with both new rows.
    EXPECT_EQ(rows(), QStringList({"1|Alfa|PB|100,10", "2|Beta|PE|200,20", "10|Novo||0,00", "11|Repetido||0,00"}));
    EXPECT_EQ(ds.changeCount(), 0);
}

TEST(Dataset, InMemoryWithDeclaredStructure)
{
    // Filled before the lookup reads it, and declared before ds so that it is destroyed after it.
    Dataset uf(QStringLiteral("cdsUF"));
    uf.addField(QStringLiteral("SIGLA"), FieldType::FixedChar, 2);
    uf.addField(QStringLiteral("NOME"), FieldType::String, 30);
    uf.createDataset();
    for (auto [s, n] : {std::pair{"PB", "Paraíba"}, {"PE", "Pernambuco"}}) {
        uf.append();
        uf.setValue(QStringLiteral("SIGLA"), s);
        uf.setValue(QStringLiteral("NOME"), n);
        uf.post();
    }

    Dataset ds(QStringLiteral("cdsTemp"));
    ds.addField(QStringLiteral("ORGAO"), FieldType::FixedChar, 2);
    ds.addField(QStringLiteral("ITEM"), FieldType::Integer);
    ds.addField(QStringLiteral("VALOR"), FieldType::Currency);
    ds.addField(QStringLiteral("UF"), FieldType::FixedChar, 2);
    ds.addField(QStringLiteral("MARCADO"), FieldType::String, 1).setCheckBox();
    ds.addCalculatedField(QStringLiteral("DOBRO"), FieldType::Currency);
    // For each row, the value of UF is searched in SIGLA of the other dataset, and NOME of the row
    // found is the result.
    ds.addLookupField(QStringLiteral("NOME_UF"), FieldType::String, uf, QStringLiteral("UF"), QStringLiteral("SIGLA"),
                      QStringLiteral("NOME"), 30);
    ds.onCalcFields = [](Dataset& d) {
        d.setValue(QStringLiteral("DOBRO"), d.value(QStringLiteral("VALOR")).asCurrency() * 2);
    };
    EXPECT_THROW(ds.append(), DbError); // not created yet
    ds.createDataset();
    EXPECT_TRUE(ds.isEmpty());
    // An empty dataset is at both ends at once. Its record number is 0, as real rows count from 1.
    EXPECT_TRUE(ds.eof());
    EXPECT_TRUE(ds.bof());
    EXPECT_EQ(ds.recNo(), 0);
    // The rows are out of ORGAO and ITEM order so that the index has work to do, and "XX" has no
    // match in cdsUF so that one lookup fails.
    const struct {
        const char* orgao;
        int item;
        qint64 cents;
        const char* uf;
    } data[] = {{"02", 1, 1000, "PE"}, {"01", 2, 250, "PB"}, {"02", 3, 5, "XX"}, {"01", 1, 100, "PB"}};
    for (const auto& r : data) {
        ds.append();
        ds.setValue(QStringLiteral("ORGAO"), r.orgao);
        ds.setValue(QStringLiteral("ITEM"), r.item);
        ds.setValue(QStringLiteral("VALOR"), Currency::fromCents(r.cents));
        ds.setValue(QStringLiteral("UF"), r.uf);
        ds.post();
    }
    EXPECT_EQ(ds.recordCount(), 4);
    // 1000 + 250 + 5 + 100 cents.
    EXPECT_EQ(ds.sum(QStringLiteral("VALOR")), Currency::fromCents(1355));
    EXPECT_THROW(ds.applyUpdates(), DbError);                      // no database to write to
    EXPECT_THROW(ds.setValue(QStringLiteral("ITEM"), 1), DbError); // browsing

    // Index order on two fields, then navigation.
    ds.setIndexFieldNames(QStringLiteral("ORGAO;ITEM"));
    ds.first();
    QStringList order;
    for (; !ds.eof(); ds.next())
        order << ds.value(QStringLiteral("ORGAO")).asString() + u'/' + ds.value(QStringLiteral("ITEM")).asString();
    EXPECT_EQ(order, QStringList({"01/1", "01/2", "02/1", "02/3"}));
    // eof() turns true when next() finds no further row, but the cursor stays on the last one,
    // number 4.
    EXPECT_EQ(ds.recNo(), 4);
    ds.last();
    // last() sets eof() at once, without a next() beyond the end.
    EXPECT_TRUE(ds.eof());
    ds.prior();
    EXPECT_EQ(ds.recNo(), 3);
    ds.first();
    // Moving back from the first row changes nothing but bof().
    ds.prior();
    EXPECT_TRUE(ds.bof());
    EXPECT_EQ(ds.recNo(), 1);

    // Locate on several fields; calculated and lookup fields.
    ASSERT_TRUE(ds.locate(QStringLiteral("ORGAO;ITEM"), {QStringLiteral("02"), 1}));
    EXPECT_EQ(ds.recNo(), 3);
    EXPECT_EQ(ds.value(QStringLiteral("DOBRO")).asCurrency(), Currency::fromCents(2000));
    EXPECT_EQ(ds.value(QStringLiteral("NOME_UF")).asString(), QStringLiteral("Pernambuco"));
    EXPECT_FALSE(ds.locate(QStringLiteral("ORGAO;ITEM"), {QStringLiteral("03"), 1}));
    EXPECT_EQ(ds.recNo(), 3); // a failed locate does not move
    ASSERT_TRUE(ds.locate(QStringLiteral("UF"), {QStringLiteral("XX")}));
    // A lookup without a match gives null and raises no error.
    EXPECT_TRUE(ds.value(QStringLiteral("NOME_UF")).isNull());
    ds.edit();
    ds.setValue(QStringLiteral("VALOR"), Currency::fromCents(7));
    ds.post();
    EXPECT_EQ(ds.value(QStringLiteral("DOBRO")).asCurrency(), Currency::fromCents(14)); // recalculated

    // A filter keeps the order and counts only the matching rows.
    ds.setFilter([](const Dataset& d) { return d.value(QStringLiteral("ORGAO")).asString() == u"01"; });
    ds.setFiltered(true);
    EXPECT_EQ(ds.recordCount(), 2);
    // The current row, 02/3, does not pass the filter, so the cursor lands on 01/1.
    EXPECT_EQ(ds.value(QStringLiteral("ITEM")).asInt(), 1);
    // 01/1 holds 100 cents and 01/2 holds 250.
    EXPECT_EQ(ds.sum(QStringLiteral("VALOR")), Currency::fromCents(350));
    ds.setFiltered(false);
    EXPECT_EQ(ds.recordCount(), 4);

    // Cancel drops the pending edit; delete on an inserting row cancels it.
    ds.first();
    ds.edit();
    ds.setValue(QStringLiteral("ITEM"), 99);
    ds.cancel();
    EXPECT_EQ(ds.value(QStringLiteral("ITEM")).asInt(), 1);
    ds.insert();
    // Discards the row just begun and leaves the count at 4; the same call in browse state, two
    // lines on, removes a real row.
    ds.deleteRecord();
    EXPECT_EQ(ds.recordCount(), 4);
    ds.deleteRecord();
    EXPECT_EQ(ds.recordCount(), 3);
    // Clears the change log along with the rows, so the earlier inserts and deletes no longer
    // count as changes.
    ds.emptyDataset();
    EXPECT_TRUE(ds.isEmpty());
    EXPECT_EQ(ds.changeCount(), 0);
}

TEST(Dataset, PostedRowsTakeTheirPlace)
{
    Dataset ds(QStringLiteral("cdsOrdem"));
    ds.addField(QStringLiteral("N"), FieldType::Integer);
    ds.createDataset();
    auto add = [&](bool atEnd, int n) {
        atEnd ? ds.append() : ds.insert();
        ds.setValue(QStringLiteral("N"), n);
        ds.post();
    };
    // Walks the visible rows and therefore moves the cursor to the last one. A step that depends
    // on the current row has to position itself again after calling this.
    auto list = [&] {
        QStringList out;
        for (ds.first(); !ds.eof(); ds.next())
            out << ds.value(QStringLiteral("N")).asString();
        return out.join(u',');
    };
    // No index order is set yet, so rows stay where append() and insert() put them.
    add(true, 1);
    add(true, 3);
    add(false, 2); // inserted before the current row (3)
    EXPECT_EQ(ds.value(QStringLiteral("N")).asInt(), 2);
    EXPECT_EQ(ds.recNo(), 2);
    EXPECT_EQ(list(), QStringLiteral("1,2,3"));

    ds.setIndexFieldNames(QStringLiteral("N"));
    ds.first();
    ds.edit();
    // The order 1,2,3 becomes 2,3,9, which makes the edited row number 3.
    ds.setValue(QStringLiteral("N"), 9); // moves to the end of the order and stays current
    ds.post();
    EXPECT_EQ(ds.recNo(), 3);
    // With an index order set, append() no longer decides the place: 0 sorts to the front.
    add(true, 0);
    EXPECT_EQ(ds.recNo(), 1);
    EXPECT_EQ(list(), QStringLiteral("0,2,3,9"));

    ds.setFilter([](const Dataset& d) { return d.value(QStringLiteral("N")).asInt() < 5; });
    ds.setFiltered(true);
    EXPECT_EQ(list(), QStringLiteral("0,2,3"));
    ds.first();
    ds.edit();
    ds.setValue(QStringLiteral("N"), 7); // leaves the filter
    ds.post();
    // 0 became 7, so 2 and 3 are the rows still below 5.
    EXPECT_EQ(ds.recordCount(), 2);
    // The row is stored although the filter hides it, and it appears once the filter is off.
    add(true, 8); // never enters it
    EXPECT_EQ(list(), QStringLiteral("2,3"));
    ds.setFiltered(false);
    EXPECT_EQ(list(), QStringLiteral("2,3,7,8,9"));
    ds.last();
    ds.deleteRecord(); // the last row: the new last becomes current
    EXPECT_EQ(ds.value(QStringLiteral("N")).asInt(), 8);
    ds.first();
    ds.deleteRecord(); // otherwise the next one
    EXPECT_EQ(ds.value(QStringLiteral("N")).asInt(), 3);
    EXPECT_EQ(list(), QStringLiteral("3,7,8"));
}

namespace {

// Locate through the hash index gives the row a scan would: the first
// visible one in the current order, through edits, appends, deletes,
// filters and index orders. `ds` holds rows ID 0-499, CONTA "Conta<ID % 100>",
// UG "01" for odd IDs and "02" for even ones, VALOR ID units.
void checkIndexedLocate(Dataset& ds)
{
    // Returns the ID of the row found, or -1, which no row uses as an ID. A hit also moves the
    // cursor, and the edits and deletes below rely on that to act on the right row.
    auto at = [&](const char* fields, std::vector<Value> values, bool ci = false) {
        return ds.locate(QString::fromUtf8(fields), values, ci) ? ds.value(QStringLiteral("ID")).asInt() : -1;
    };
    EXPECT_EQ(at("ID", {250}), 250);
    EXPECT_EQ(at("ID", {QStringLiteral("251")}), 251); // coerced to the field's type
    // IDs 7, 107, 207, 307 and 407 share this name; the first in the current order wins.
    EXPECT_EQ(at("CONTA", {QStringLiteral("Conta7")}), 7);
    EXPECT_EQ(at("CONTA", {QStringLiteral("conta7")}), -1);
    EXPECT_EQ(at("CONTA", {QStringLiteral("CONTA7")}, true), 7);
    EXPECT_EQ(at("CONTA;UG", {QStringLiteral("Conta8"), QStringLiteral("02")}), 8);
    // Every ID with the name Conta8 is even, so none has UG "01". Both fields have to match in the
    // same row.
    EXPECT_EQ(at("CONTA;UG", {QStringLiteral("Conta8"), QStringLiteral("01")}), -1);
    EXPECT_EQ(at("VALOR", {Currency::fromUnits(499)}), 499);
    EXPECT_EQ(at("ID", {500}), -1);

    // An edited key moves in the index.
    ASSERT_EQ(at("ID", {7}), 7);
    ds.edit();
    ds.setValue(QStringLiteral("CONTA"), QStringLiteral("Outra"));
    ds.post();
    // Row 7 has given up the old name, so the next holder is 107.
    EXPECT_EQ(at("CONTA", {QStringLiteral("Conta7")}), 107);
    EXPECT_EQ(at("CONTA", {QStringLiteral("Outra")}), 7);
    // Appended and deleted rows.
    ds.append();
    ds.setValue(QStringLiteral("ID"), 1000);
    ds.setValue(QStringLiteral("CONTA"), QStringLiteral("Outra"));
    ds.post();
    EXPECT_EQ(at("ID", {1000}), 1000);
    ASSERT_EQ(at("ID", {7}), 7);
    ds.deleteRecord();
    // With row 7 gone, the appended row is the one left with this name.
    EXPECT_EQ(at("CONTA", {QStringLiteral("Outra")}), 1000);
    EXPECT_EQ(at("ID", {8}), 8);
    // IDs 0 to 6 take numbers 1 to 7, which puts ID 8 at number 8.
    EXPECT_EQ(ds.recNo(), 8); // the row after the deleted one moved up
    // Another order and a filter.
    ds.setIndexFieldNames(QStringLiteral("VALOR"));
    ds.setFilter([](const Dataset& d) { return d.value(QStringLiteral("ID")).asInt() >= 100; });
    ds.setFiltered(true);
    EXPECT_EQ(at("CONTA", {QStringLiteral("Conta8")}), 108); // 8 is filtered out
    ds.setIndexFieldNames(QStringLiteral("ID"));
    ds.last();
    ds.edit();
    // The last row in ID order is 1000, the appended one. Below 100 it drops out of view, so the
    // search for its name must fail until the filter is off. From here two rows have ID 99, which
    // is why the checks go by name.
    ds.setValue(QStringLiteral("ID"), 99); // leaves the filter
    ds.post();
    EXPECT_EQ(at("CONTA", {QStringLiteral("Outra")}), -1);
    ds.setIndexFieldNames(QString());
    ds.setFiltered(false);
    EXPECT_EQ(at("CONTA", {QStringLiteral("Conta8")}), 8);
    EXPECT_EQ(at("CONTA", {QStringLiteral("Outra")}), 99);

    // A lookup field reads through the same index.
    Dataset mov(QStringLiteral("cdsMov"));
    mov.addField(QStringLiteral("ID_CONTA"), FieldType::Integer);
    // ID_CONTA in mov is matched against ID in ds, and CONTA is returned.
    mov.addLookupField(QStringLiteral("NOME_CONTA"), FieldType::String, ds, QStringLiteral("ID_CONTA"),
                       QStringLiteral("ID"), QStringLiteral("CONTA"), 9);
    mov.createDataset();
    mov.append();
    mov.setValue(QStringLiteral("ID_CONTA"), 42);
    mov.post();
    EXPECT_EQ(mov.value(QStringLiteral("NOME_CONTA")).asString(), QStringLiteral("Conta42"));

    // Deleting every row from the first one.
    ds.first();
    // Each delete makes the next row current, so the loop needs no movement of its own. The index
    // has to follow every one of these deletes.
    while (!ds.isEmpty())
        ds.deleteRecord();
    EXPECT_EQ(at("ID", {1}), -1);
    // The lookup reads ds as it is now, so the name found a moment ago is gone once ds is empty.
    EXPECT_EQ(mov.value(QStringLiteral("NOME_CONTA")).asString(), QString());
}

} // namespace

TEST(Dataset, IndexedLocateFindsTheFirstMatchingVisibleRow)
{
    Dataset ds(QStringLiteral("cdsConta"));
    ds.addField(QStringLiteral("ID"), FieldType::Integer);
    ds.addField(QStringLiteral("CONTA"), FieldType::String, 9);
    ds.addField(QStringLiteral("UG"), FieldType::FixedChar, 2);
    ds.addField(QStringLiteral("VALOR"), FieldType::Currency);
    ds.createDataset();
    // Produces exactly the contents that checkIndexedLocate expects: 108, for example, gets
    // "Conta8", UG "02" and 108 units.
    for (int i = 0; i < 500; ++i) {
        ds.append();
        ds.setValue(QStringLiteral("ID"), i);
        ds.setValue(QStringLiteral("CONTA"), QStringLiteral("Conta%1").arg(i % 100));
        ds.setValue(QStringLiteral("UG"), i % 2 ? QStringLiteral("01") : QStringLiteral("02"));
        ds.setValue(QStringLiteral("VALOR"), Currency::fromUnits(i));
        ds.post();
    }
    checkIndexedLocate(ds);
}

// The same on rows as read from the database (kept apart from the rows
// edited or appended here).
TEST_F(DatasetDb, IndexedLocateOnRowsAsRead)
{
    // Fills the table with the same 500 rows as the in-memory test. The block contains semicolons
    // of its own, so the statement terminator is switched to ^ around it and then set back.
    runScript(db(), QStringLiteral(R"(
create table CONTA (ID integer, CONTA varchar(9), UG char(2), VALOR numeric(15,2));
set term ^ ;
execute block as
declare i integer = 0;
begin
  while (i < 500) do begin
    insert into CONTA values (:i, 'Conta' || mod(:i, 100), iif(mod(:i, 2) = 1, '01', '02'), :i);
    i = i + 1;
  end
end^
set term ; ^
)"));
    // Sorting by ID gives the rows the same places as in the in-memory test, which the check on
    // record number 8 needs. No fields are declared, so they come from the columns.
    Dataset ds(QStringLiteral("cdsConta"), &db(), QStringLiteral("select * from CONTA order by ID"));
    ds.open();
    // Stops here if the script did not fill the table, as the locate checks would then fail for an
    // unrelated reason.
    ASSERT_EQ(ds.recordCount(), 500);
    checkIndexedLocate(ds);
}
