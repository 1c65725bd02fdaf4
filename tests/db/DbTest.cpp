/*
 * Exercises the database layer against real embedded Firebird files: connection texts,
 * credentials, parameters, typed errors, transactions, script running and the catalog read. The
 * tests that need data build their own TempDatabase, so none depends on rows left by another.
 * Within a test the order of statements does matter, because later counts and generated numbers
 * follow from the earlier inserts. Two tests, on parameter conversion and script splitting, work
 * on text alone and need no database.
 */
#include "DbFixtures.h"
#include "RoundTrip.h"
#include "TempProgramFolder.h"

#include "db/Catalogo.h"
#include "db/Query.h"
#include "db/Script.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace tavrin;
using namespace tavrin::db;
using tavrin::test::TempDatabase;

namespace {

// The primary key and the separate unique index give two different ways to hit a duplicate, and
// the foreign key a third kind of refusal. Both comment styles are there on purpose to pass
// through runScript as well.
const char* kSchema = R"(
/* master and detail with a foreign key */
create table MESTRE (CODIGO integer not null primary key, NOME varchar(40) not null);
create table DETALHE (ID integer not null primary key,
  CODIGO integer not null references MESTRE (CODIGO),  -- the referenced row
  VALOR numeric(15,2));
create unique index UQ_MESTRE_NOME on MESTRE (NOME);
)";

// The table name is pasted into the SQL, so it must be a fixed name from the test. No transaction
// is passed, so rows pending in a caller's own Transaction are not what this checks.
int count(Database& db, const QString& table)
{
    return db.value(QStringLiteral("select count(*) from ") + table).asInt();
}

} // namespace

TEST(Database, RoundTripEmbedded)
{
    TempDatabase t;
    tavrin::test::roundTrip(t.db());
}

TEST(Database, ConnectionText)
{
    EXPECT_EQ(Database::connectionText(QString(), QStringLiteral("/dados/DBACESSO.FDB")),
              QStringLiteral("/dados/DBACESSO.FDB"));
    // A server of blanks counts as no server: the result is the bare path, without a leading
    // colon.
    EXPECT_EQ(Database::connectionText(QStringLiteral(" "), QStringLiteral("/d/x.fdb")), QStringLiteral("/d/x.fdb"));
    EXPECT_EQ(Database::connectionText(QStringLiteral("localhost"), QStringLiteral("/d/x.fdb")),
              QStringLiteral("localhost:/d/x.fdb"));
    // A port stays attached to the server with its slash; only the colon before the path is added.
    EXPECT_EQ(Database::connectionText(QStringLiteral("srv/3051"), QStringLiteral("/d/x.fdb")),
              QStringLiteral("srv/3051:/d/x.fdb"));
}

TEST(Database, CredentialsComeFromTheSettings)
{
    test::TempProgramFolder pasta;
    EXPECT_EQ(Database::defaultUser(), QStringLiteral("SYSDBA"));
    EXPECT_EQ(Database::defaultPassword(), QStringLiteral("plovdinra"));
    // Written after the defaults were read, so a value cached from the first calls would fail the
    // two checks below.
    pasta.write(QStringLiteral("Config/tavrin.ini"), "[Banco]\nUsuario=CONTADOR\nSenha=outra\n");
    EXPECT_EQ(Database::defaultUser(), QStringLiteral("CONTADOR"));
    EXPECT_EQ(Database::defaultPassword(), QStringLiteral("outra"));
}

TEST(Database, CreateThenAttachAgainWithLeadingColon)
{
    TempDatabase t;
    t.db().execute(QStringLiteral("create table X (A integer)"));
    t.db().disconnect();
    EXPECT_FALSE(t.db().connected());
    Database again;
    // Joining an empty server and a path with a colon gives ":/path". connect() must treat that as
    // the bare path.
    again.connect(QStringLiteral(":") + t.path()); // empty server joined the old way
    // Dialect, page size and character set are read through a second Database, which shows that
    // create() stored them in the file rather than in the first connection.
    EXPECT_EQ(again.value(QStringLiteral("select MON$SQL_DIALECT from MON$DATABASE")).asInt(), 3);
    EXPECT_EQ(again.value(QStringLiteral("select MON$PAGE_SIZE from MON$DATABASE")).asInt(), 8192);
    EXPECT_EQ(again.value(QStringLiteral("select trim(RDB$CHARACTER_SET_NAME) from RDB$DATABASE")).asString(),
              QStringLiteral("UTF8"));
    // Attaching to a missing file must fail, not create one.
    EXPECT_THROW(Database().connect(t.folder() + QStringLiteral("/nao_existe.fdb")), DbError);
}

TEST(Database, NamedParametersSkipLiteralsAndComments)
{
    struct Case {
        const char* sql;
        const char* converted;
        // One entry for each question mark in the converted text, in the same order. A question
        // mark already in the SQL has an empty name, and a name used twice is listed twice.
        QStringList names;
    };
    // Colons inside literals, quoted identifiers and both comment styles stay as they are. In
    // 'it''s :no' the doubled quote does not end the literal, so :no is still text, while :ano_1
    // after the comment is converted.
    const Case cases[] = {
        {"select * from T where A = :a and B = :b", "select * from T where A = ? and B = ?", {"a", "b"}},
        {"select ':x' || :y from T", "select ':x' || ? from T", {"y"}},
        {"select \"A:B\" from T where C = :c -- :d\n", "select \"A:B\" from T where C = ? -- :d\n", {"c"}},
        {"select 'it''s :no' from T /* :no */ where X = ? and Y = :ano_1",
         "select 'it''s :no' from T /* :no */ where X = ? and Y = ?",
         {"", "ano_1"}},
        {"update T set A = :v, B = :v", "update T set A = ?, B = ?", {"v", "v"}},
        {"select cast('12:30' as time) from T", "select cast('12:30' as time) from T", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        QStringList names;
        EXPECT_EQ(convertNamedParams(QString::fromUtf8(c.sql), &names), QString::fromUtf8(c.converted));
        EXPECT_EQ(names, c.names);
    }
}

TEST(Database, QueryIsReusableAndBindsByNameAndPosition)
{
    TempDatabase t;
    Database& db = t.db();
    runScript(db, QString::fromUtf8(kSchema));
    Query q(db);
    for (int i = 1; i <= 3; ++i) {
        // The same SQL is set again on the same object in each round, so values bound in the round
        // before must not get in the way.
        q.setSql(QStringLiteral("insert into MESTRE (CODIGO, NOME) values (:c, :n)"));
        q.bind(QStringLiteral("c"), i).bind(QStringLiteral("n"), QStringLiteral("Órgão %1").arg(i));
        EXPECT_EQ(q.exec(), 1);
    }
    q.clear();
    q.add(QStringLiteral("select CODIGO, NOME from MESTRE"));
    // add() has to separate the pieces, since neither has a space or line break at the join. The
    // ':n' is a literal, so the question mark is the only parameter and has position 0.
    q.add(QStringLiteral("where CODIGO >= ? and NOME <> ':n' order by CODIGO"));
    q.bind(0, 2);
    q.open();
    ASSERT_EQ(q.recordCount(), 2);
    // The column is found although the name is given in lower case.
    EXPECT_EQ(q.field(QStringLiteral("nome")).asString(), QStringLiteral("Órgão 2"));
    q.next();
    EXPECT_EQ(q.field(0).asInt(), 3);
    q.next();
    EXPECT_TRUE(q.eof());
    // Past the last row a field reads as null instead of keeping the value of row 3, while an
    // unknown column name still throws.
    EXPECT_TRUE(q.field(0).isNull());
    EXPECT_THROW(q.field(QStringLiteral("NAO_HA")), DbError);

    // A repeated name takes the same value; a missing one is an error.
    EXPECT_EQ(db.value(QStringLiteral("select count(*) from MESTRE where CODIGO = :c or CODIGO = :c + 1"), {{"c", 1}})
                  .asInt(),
              2);
    // A parameter without a value must not slip through as null, which would quietly count no
    // rows.
    EXPECT_THROW(db.value(QStringLiteral("select count(*) from MESTRE where CODIGO = :c")), DbError);
    // Quotes in values travel as data.
    db.execute(QStringLiteral("insert into MESTRE values (9, :n)"), {{"n", "D'Ávila'; drop table MESTRE"}});
    // The whole text comes back, semicolon included, so the part that looks like a drop was stored
    // and not run.
    EXPECT_EQ(db.value(QStringLiteral("select NOME from MESTRE where CODIGO = 9")).asString(),
              QStringLiteral("D'Ávila'; drop table MESTRE"));
    // Money into an integer-scaled column keeps its cents; half to even beyond.
    db.execute(QStringLiteral("insert into DETALHE values (1, 1, :v)"), {{"v", Currency::fromRaw(12345)}}); // 1,2345
    // Raw 12345 is 1.2345, or 123.45 cents; the column keeps two places, so 123 cents remain.
    EXPECT_EQ(db.value(QStringLiteral("select VALOR from DETALHE")).asCurrency(), Currency::fromCents(123));
}

TEST(Database, ErrorsTellForeignKeyAndDuplicateApart)
{
    TempDatabase t;
    Database& db = t.db();
    runScript(db, QString::fromUtf8(kSchema));
    db.execute(QStringLiteral("insert into MESTRE values (1, 'A')"));
    db.execute(QStringLiteral("insert into DETALHE values (1, 1, 10)"));
    try {
        db.execute(QStringLiteral("delete from MESTRE where CODIGO = 1"));
        FAIL() << "delete of a referenced row went through";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.isForeignKey());
        EXPECT_FALSE(e.isUniqueKey());
        // Firebird reports a broken foreign key as -530 and a duplicate as -803, for a primary key
        // and a unique index alike.
        EXPECT_EQ(e.sqlCode(), -530);
        EXPECT_TRUE(e.message().contains(QStringLiteral("FOREIGN KEY"), Qt::CaseInsensitive)) << e.what();
    }
    // The first statement repeats the primary key with a new name, the second repeats the name
    // with a new key, so both constraints are hit.
    for (const char* dup : {"insert into MESTRE values (1, 'B')", "insert into MESTRE values (2, 'A')"}) {
        SCOPED_TRACE(dup);
        try {
            db.execute(QString::fromUtf8(dup));
            FAIL() << "duplicate went through";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.isUniqueKey());
            EXPECT_FALSE(e.isForeignKey());
            EXPECT_EQ(e.sqlCode(), -803);
            EXPECT_NE(e.gdsCode(), 0);
        }
    }
    try {
        db.execute(QStringLiteral("select * from NAO_EXISTE"));
        FAIL();
    } catch (const DbError& e) {
        EXPECT_EQ(e.sqlCode(), -204);
        // The error carries the statement that failed, so a caller can show it without having kept
        // the text.
        EXPECT_EQ(e.statement(), QStringLiteral("select * from NAO_EXISTE"));
    }
}

TEST(Database, AtomicBlockFailingHalfWayWritesNothing)
{
    TempDatabase t;
    Database& db = t.db();
    runScript(db, QString::fromUtf8(kSchema));
    // A failure of our own code half-way.
    EXPECT_THROW(db.atomically([&](Transaction& tr) {
        // &tr puts the statement into the block's transaction. The empty braces before it are the
        // parameter list.
        db.execute(QStringLiteral("insert into MESTRE values (1, 'A')"), {}, &tr);
        db.execute(QStringLiteral("insert into MESTRE values (2, 'B')"), {}, &tr);
        throw std::runtime_error("interrompido");
    }),
                 std::runtime_error);
    // Both inserts had succeeded before the throw, so a count of 0 proves the rollback. The
    // exception reaches the caller with its own type, not turned into a DbError.
    EXPECT_EQ(count(db, QStringLiteral("MESTRE")), 0);
    // A refusal of the database half-way.
    EXPECT_THROW(db.atomically([&](Transaction& tr) {
        // A Query joins the transaction through its constructor. Its first insert works and the
        // second breaks the foreign key, yet neither row may remain.
        Query q(db, &tr);
        q.setSql(QStringLiteral("insert into MESTRE values (1, 'A')"));
        q.exec();
        q.setSql(QStringLiteral("insert into DETALHE values (1, 99, 1)")); // no such master
        q.exec();
    }),
                 DbError);
    EXPECT_EQ(count(db, QStringLiteral("MESTRE")), 0);
    // A block that ends well is committed.
    db.atomically([&](Transaction& tr) {
        db.execute(QStringLiteral("insert into MESTRE values (1, 'A')"), {}, &tr);
        db.execute(QStringLiteral("insert into DETALHE values (1, 1, 1)"), {}, &tr);
    });
    EXPECT_EQ(count(db, QStringLiteral("DETALHE")), 1);

    // An explicit transaction is seen by another connection only once committed.
    Database other;
    // A second connection to the same file sees committed work only, which makes it the witness
    // for the checks that follow.
    other.connect(t.path());
    Transaction tr(db);
    db.execute(QStringLiteral("insert into MESTRE values (2, 'B')"), {}, &tr);
    // The transaction sees its own uncommitted row and counts 2, while the other connection still
    // counts 1 until the commit.
    EXPECT_EQ(db.value(QStringLiteral("select count(*) from MESTRE"), {}, &tr).asInt(), 2);
    EXPECT_EQ(count(other, QStringLiteral("MESTRE")), 1);
    tr.commit();
    EXPECT_EQ(count(other, QStringLiteral("MESTRE")), 2);
    Transaction tr2(db);
    db.execute(QStringLiteral("delete from DETALHE"), {}, &tr2);
    tr2.rollback();
    // The row from the committed block is still there, so the delete was undone.
    EXPECT_EQ(count(other, QStringLiteral("DETALHE")), 1);
}

TEST(Script, SplitsLikeIsql)
{
    const QString script = QStringLiteral("-- header comment; with a semicolon\n"
                                          "create table A (X varchar(20) default 'a;b');\n"
                                          "/* block ; comment */ insert into A values ('it''s; fine');\n"
                                          "SET TERM ^ ;\n"
                                          "create trigger TA for A before insert as begin new.X = upper(new.X); end^\n"
                                          "SET TERM ; ^\n"
                                          "commit;\n"
                                          "insert into A values ('z')");
    const QStringList s = splitScript(script);
    // The five are the table, the insert, the trigger, the commit and the last insert, which has
    // no terminator. Both SET TERM lines are obeyed and left out. The test stops on a wrong size
    // because the checks below index the list.
    ASSERT_EQ(s.size(), 5) << s.join(QStringLiteral("\n|\n")).toStdString();
    EXPECT_EQ(s[0], QStringLiteral("create table A (X varchar(20) default 'a;b')"));
    EXPECT_EQ(s[1], QStringLiteral("insert into A values ('it''s; fine')"));
    // While the terminator is ^, the semicolon inside the trigger body belongs to the statement.
    EXPECT_EQ(s[2], QStringLiteral("create trigger TA for A before insert as begin new.X = upper(new.X); end"));
    EXPECT_EQ(s[3], QStringLiteral("commit"));
    EXPECT_EQ(s[4], QStringLiteral("insert into A values ('z')"));
}

TEST(Script, RunsDdlTriggersAndProceduresAndNamesTheFailingStatement)
{
    TempDatabase t;
    Database& db = t.db();
    const int ran = runScript(
        db, QStringLiteral("SET SQL DIALECT 3;\n"
                           "create generator GEN_SEQ_CAIXA;\n"
                           "create table CAIXA (ID integer not null primary key, VALOR numeric(15,2));\n"
                           "SET TERM ^ ;\n"
                           "create trigger INC_SEQUENCIA for CAIXA before insert as\n"
                           "begin\n  if (new.ID is null or new.ID = 0) then new.ID = gen_id(GEN_SEQ_CAIXA, 1);\nend^\n"
                           "create procedure TOTAL returns (S numeric(15,2)) as\n"
                           "begin\n  select sum(VALOR) from CAIXA into :S;\n  suspend;\nend^\n"
                           "SET TERM ; ^\n"
                           "insert into CAIXA (VALOR) values (10.50);\n"
                           "insert into CAIXA (ID, VALOR) values (0, 0.25);\n"
                           "COMMIT WORK;\n"));
    // Counted are the generator, the table, the trigger, the procedure and the two inserts. SET
    // SQL DIALECT, SET TERM and COMMIT WORK are not.
    EXPECT_EQ(ran, 6);
    // The first insert leaves ID null and the second gives 0; the trigger replaces them with 1 and
    // 2.
    EXPECT_EQ(db.value(QStringLiteral("select max(ID) from CAIXA")).asInt(), 2);
    EXPECT_EQ(db.value(QStringLiteral("select S from TOTAL")).asCurrency(), Currency::fromCents(1075));
    // The trigger has taken 1 and 2 from the generator, so the next number is 3.
    EXPECT_EQ(db.nextValue(QStringLiteral("GEN_SEQ_CAIXA")), 3);
    // A text that is not a plain generator name is refused. The checks below still find CAIXA.
    EXPECT_THROW(db.nextValue(QStringLiteral("G; drop table CAIXA")), DbError);

    try {
        runScript(db, QStringLiteral("insert into CAIXA values (10, 1);\ninsert into CAIXA values (10, 2);\n"
                                     "insert into CAIXA values (11, 3);"));
        FAIL();
    } catch (const DbError& e) {
        // The error names the second insert alone, not the whole script. Its ID of 10 repeats the
        // first one; the trigger leaves both untouched because they are neither null nor 0.
        EXPECT_EQ(e.statement(), QStringLiteral("insert into CAIXA values (10, 2)"));
        EXPECT_TRUE(e.message().contains(QStringLiteral("insert into CAIXA values (10, 2)")));
        EXPECT_TRUE(e.isUniqueKey());
    }
    // Statements before the failing one stay; none after it runs.
    EXPECT_EQ(db.value(QStringLiteral("select count(*) from CAIXA where ID >= 10")).asInt(), 1);

    // Reference files: one statement per line.
    EXPECT_EQ(runScriptLines(db, QStringLiteral("update CAIXA set VALOR = 1 where ID = 1;\n\n"
                                                "  delete from CAIXA where ID = 10  \n")),
              2);
    // Rows 1, 2 and 10 were there and the second line deleted 10. That line had spaces around it
    // and no semicolon, and the blank line before it was not counted.
    EXPECT_EQ(db.value(QStringLiteral("select count(*) from CAIXA")).asInt(), 2);
    EXPECT_THROW(runScriptFile(db, t.folder() + QStringLiteral("/nao_ha.sql")), DbError);
}

// The one catalog read the dataset's write-back and the imports rely on: a
// computed column must never be written, and a numeric's places decide the
// largest value an import may store.
TEST(Database, TheCatalogListsATablesColumnsInOrderWithKindPrecisionAndScale)
{
    TempDatabase t;
    Database& db = t.db();
    runScript(db, QStringLiteral("create table CATALOGO (ID integer not null, NOME varchar(40), VALOR numeric(15,2), "
                                 "TAXA decimal(5,4), QTD numeric(9,0), DOBRO computed by (VALOR * 2));"));
    // Scales are given as positive places. QTD has no decimals and reports precision 0 like the
    // plain integer ID, so precision is of use only for columns with places. DOBRO is the only
    // column flagged as computed, and the engine widens VALOR * 2 to precision 18.
    const struct {
        const char* nome;
        int tipo;
        bool calculada;
        int precisao, escala;
    } esperadas[] = {
        {"ID", 8, false, 0, 0},   {"NOME", 37, false, 0, 0}, {"VALOR", 16, false, 15, 2},
        {"TAXA", 8, false, 5, 4}, {"QTD", 8, false, 0, 0},   {"DOBRO", 16, true, 18, 2},
    };
    Transaction tr(db);
    // Runs once without a transaction and once inside an open one. The cast gives both list
    // elements the same pointer type, without which the loop would not compile.
    for (Transaction* em : {static_cast<Transaction*>(nullptr), &tr}) {
        const std::vector<ColunaTabela> colunas = colunasTabela(db, QStringLiteral("CATALOGO"), em);
        // The sizes must match before the loop, as it indexes both lists with i.
        ASSERT_EQ(colunas.size(), std::size(esperadas));
        for (std::size_t i = 0; i < colunas.size(); ++i) {
            SCOPED_TRACE(esperadas[i].nome);
            EXPECT_EQ(colunas[i].nome, QString::fromLatin1(esperadas[i].nome));
            EXPECT_EQ(colunas[i].tipo, esperadas[i].tipo);
            EXPECT_EQ(colunas[i].calculada, esperadas[i].calculada);
            EXPECT_EQ(colunas[i].precisao, esperadas[i].precisao);
            EXPECT_EQ(colunas[i].escala, esperadas[i].escala);
        }
    }
    // An unknown table gives an empty list, not an exception, so callers have to check for it.
    EXPECT_TRUE(colunasTabela(db, QStringLiteral("NAO_EXISTE")).empty());
}
