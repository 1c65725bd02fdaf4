/*
 * Exercises two parts of the shell against real database files: building the yearly model database
 * and upgrading an old access database. The model tests read back the tables, version and control
 * years written for a given year. The access tests start from a hand-built old layout, or from a
 * new database with one column removed, and run the upgrade steps in a fixed order before checking
 * grants and logins. Each database test declares its temporary folder first, so the database
 * object is destroyed before the folder.
 */
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "shell/Acesso.h"
#include "shell/CadeiaVersao.h"
#include "shell/CriacaoBancoAno.h"
#include "shell/Senha.h"

#include "ScriptedInteraction.h"
#include "TempProgramFolder.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace tavrin;

TEST(CriacaoBancoAno, ModelDatabaseHoldsEveryTableAtTheCurrentVersion)
{
    test::TempProgramFolder pasta;
    const QString modelo = GarantirBancoModelo(2021);
    // Asserted rather than expected, because the queries below mean nothing without the file.
    ASSERT_TRUE(QFile::exists(modelo));
    EXPECT_FALSE(QFile::exists(modelo + ".criando"));

    db::Database banco;
    banco.connect(modelo);
    // Counts user tables only: system relations carry a non-zero flag, which may also be null,
    // hence the coalesce, and views are left out by their non-null RDB$VIEW_BLR. Adding or
    // dropping a table in the model means changing this number.
    EXPECT_EQ(banco
                  .value("select count(*) from RDB$RELATIONS where coalesce(RDB$SYSTEM_FLAG, 0) = 0 "
                         "and RDB$VIEW_BLR is null")
                  .asInt(),
              87);
    EXPECT_EQ(banco.value("select CONTROLEVERSAO from TBNOTAS").asInt(), kVersaoAtualSchema);
    // TBNOTAS must hold exactly one row; the unfiltered selects above and below read their values
    // from it.
    EXPECT_EQ(banco.value("select count(*) from TBNOTAS").asInt(), 1);
    EXPECT_EQ(banco.value("select count(*) from TBINFOR_REORGF").asInt(), 1);
    db::Query q(banco);
    q.setSql("select MM, AA, ANO1PPA, ANO4PPA, ANOLOA, PERIODOLOA, PCONTAS_TRAVADO, SITUACAO_BK from TBNOTAS");
    q.open();
    EXPECT_EQ(q.field("MM").asString(), "01");
    EXPECT_EQ(q.field("AA").asString(), "2021");
    // For 2021 the plan starts in the following year: 2022 to 2025, with the budget year 2022 as
    // its period 1.
    EXPECT_EQ(q.field("ANO1PPA").asString(), "2022");
    EXPECT_EQ(q.field("ANO4PPA").asString(), "2025");
    EXPECT_EQ(q.field("ANOLOA").asString(), "2022");
    EXPECT_EQ(q.field("PERIODOLOA").asString(), "1");
    EXPECT_EQ(q.field("PCONTAS_TRAVADO").asString(), "N");
    EXPECT_EQ(q.field("SITUACAO_BK").asInt(), 0);
    // The treasury generator fills ID through the trigger.
    banco.disconnect();
    // A second call keeps the existing model.
    EXPECT_EQ(GarantirBancoModelo(2021), modelo);
}

TEST(CriacaoBancoAno, ControlYearsFollowThePpaQuadrennium)
{
    // The control years describe the year after the one given: 2019 yields budget year 2020, which
    // lies in the 2018 to 2021 plan, and 2020 - 2018 + 1 gives period 3.
    const AnosControle a = AnosDoExercicio(2019);
    EXPECT_EQ(a.ANO1PPA, "2018");
    EXPECT_EQ(a.ANOLOA, "2020");
    EXPECT_EQ(a.PERIODOLOA, "3");
    // 2025 closes one plan, so the next budget year, 2026, already opens a new one.
    EXPECT_EQ(AnosDoExercicio(2025).ANO1PPA, "2026");
}

namespace {

// An access database of the layout before units had an ID and operators
// a work-group list.
void criarAcessoAntigo(db::Database& b, const QString& caminho)
{
    b.create(caminho);
    // CODIGO is text, so the numeric ID that the upgrade gives a unit has to come from converting
    // it: '01' becomes 1.
    b.executeRaw("CREATE TABLE ACESSO (CODIGO VARCHAR(2) NOT NULL, PREFEITURA VARCHAR(60) NOT NULL, "
                 "CAMINHO VARCHAR(40) NOT NULL, MUNICIPIO VARCHAR(30) NOT NULL, ESTADO VARCHAR(30), "
                 "CONSTRAINT PK_ACESSO PRIMARY KEY (CODIGO))");
    // CPF may be null and has no unique key here, so the old layout can hold operators without
    // one, or two sharing one.
    b.executeRaw("CREATE TABLE OPERACAO (USUARIO VARCHAR(4) NOT NULL, ACESSO INTEGER NOT NULL, CPF VARCHAR(11), "
                 "NOME VARCHAR(15) NOT NULL, PERMISSAO INTEGER, SENHA VARCHAR(8) NOT NULL)");
    b.executeRaw("CREATE TABLE ACESSOANO (ANO VARCHAR(4) NOT NULL, ENTIDADE INTEGER NOT NULL, "
                 "CONSTRAINT PK_ACESSOANO PRIMARY KEY (ANO, ENTIDADE))");
    // The null state is deliberate: the upgrade test expects it to be filled in, while unit 02
    // already has its own.
    b.execute("insert into ACESSO values ('01', 'PREFEITURA A', 'C:\\A\\', 'SOUSA', null)");
    b.execute("insert into ACESSO values ('02', 'CAMARA B', 'C:\\B\\', 'SOUSA', 'BAHIA')");
    b.execute("insert into OPERACAO values ('ANA', 1, '52998224725', 'ANA', 1, 'abc')");
    b.execute("insert into OPERACAO values ('BETO', 3, '11144477735', 'BETO', 0, 'xyz')");
    b.execute("insert into OPERACAO values ('CADU', 6, null, 'CADU', 0, 'qwe')");
    b.execute("insert into ACESSOANO values ('2021', 1)");
    // Points at a unit that ACESSO lacks, and the upgrade has to drop the row for its year table
    // to refer only to existing units.
    b.execute("insert into ACESSOANO values ('2021', 9)");
}

} // namespace

TEST(Acesso, OldLayoutIsUpgradedAndEveryOperatorWithCpfOpensEveryUnit)
{
    test::TempProgramFolder pasta;
    db::Database b;
    criarAcessoAntigo(b, pasta.path() + "DBACESSO.FDB");
    ModuloAcesso m(b);
    m.AtualizarTabelaOperacao();
    EXPECT_TRUE(m.AtualizarGrupoTrabalhoOperador());
    EXPECT_TRUE(m.AtualizarTabelasAcesso());
    m.AtualizarSenhaHash();
    m.AtualizarLarguraCaminho();
    // Two units times the two operators with a CPF, ANA and BETO; CADU has none and gets no grant.
    EXPECT_EQ(b.value("select count(*) from ACESSO_OPERADOR").asInt(), 4);
    // A data folder of a deep installation fits whole, as in a new database.
    const QString pastaFunda = "C:\\Users\\contabilidade\\Documents\\Sistemas Municipais\\TAVRIN\\Dados\\02\\";
    // The path is 69 characters long and would not fit the old VARCHAR(40), so this update depends
    // on the widening step having run.
    b.execute("update ACESSO set CAMINHO = :c where ID = 2", {{"c", pastaFunda}});
    EXPECT_EQ(b.value("select CAMINHO from ACESSO where ID = 2").asString(), pastaFunda);
    // Reads the declared length from the catalogue in characters, not bytes, so the character set
    // does not affect the result.
    EXPECT_EQ(b.value("select f.RDB$CHARACTER_LENGTH from RDB$RELATION_FIELDS rf join RDB$FIELDS f on "
                      "f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE where rf.RDB$RELATION_NAME = 'ACESSO' and "
                      "rf.RDB$FIELD_NAME = 'CAMINHO'")
                  .asInt(),
              255);
    EXPECT_EQ(b.value("select ESTADO from ACESSO where ID = 1").asString(), "PARAÍBA");
    EXPECT_EQ(b.value("select count(*) from ACESSOANO").asInt(), 1); // unit 9 does not exist

    // Current now: nothing runs again.
    EXPECT_TRUE(m.AtualizarGrupoTrabalhoOperador());
    EXPECT_TRUE(m.AtualizarTabelasAcesso());
    // Still 4 after the repeated calls, so running the upgrade at each login does not duplicate
    // grants.
    EXPECT_EQ(b.value("select count(*) from ACESSO_OPERADOR").asInt(), 4);

    // A clear password from the old layout is accepted once and becomes a hash.
    EXPECT_FALSE(m.autenticar("52998224725", "errada").has_value());
    const auto ana = m.autenticar("52998224725", "abc");
    // Must stop the test on failure, since the next line dereferences the optional.
    ASSERT_TRUE(ana.has_value());
    EXPECT_EQ(ana->acesso, 1);
    EXPECT_EQ(b.value("select SENHA from OPERACAO where CPF = '52998224725'").asString(), "");
    const QString hash = b.value("select SENHA_HASH from OPERACAO where CPF = '52998224725'").asString();
    EXPECT_TRUE(ConferirHashSenha(hash, "abc"));
    EXPECT_TRUE(m.autenticar("52998224725", "abc").has_value());
    EXPECT_FALSE(m.autenticar("52998224725", "").has_value());
    // CADU has no CPF, so the user name is the only way to look him up.
    EXPECT_TRUE(m.autenticarPorUsuario("CADU", "qwe").has_value());

    // BETO has grants on both units, but only unit 1 has a 2021 row, so one unit comes back.
    const auto unidades = m.unidadesDoAno("2021", "11144477735");
    // An assertion because front() on an empty list is undefined.
    ASSERT_EQ(unidades.size(), 1);
    EXPECT_EQ(LinhaUnidade(unidades.front(), false), "01-PREFEITURA A");
    EXPECT_EQ(LinhaUnidade(unidades.front(), true), "01.01-PREFEITURA A");
    // A quote inside the year must give an empty list and not break the statement.
    EXPECT_TRUE(m.unidadesDoAno("20'1", "11144477735").isEmpty());
}

// A conversion stopped half-way ends that login; once the data are mended,
// the next login goes on from where it stopped instead of failing again on
// what it had already changed: a unit whose code is no number cannot give
// its ID; two operators with one CPF leave the grants without their key.
struct ConversaoInterrompida {
    // SQL run on the old layout before the upgrade, to plant the row that stops it.
    const char* falha;
    // SQL run after the stop, to mend that row; it must work on the half-converted tables.
    const char* reparo;
};

// Needs no state of its own; it only ties the parameter type to the test.
class AcessoInterrompido : public ::testing::TestWithParam<ConversaoInterrompida> {};

TEST_P(AcessoInterrompido, ResumesAtTheNextLogin)
{
    test::TempProgramFolder pasta;
    db::Database b;
    criarAcessoAntigo(b, pasta.path() + "DBACESSO.FDB");
    b.execute(GetParam().falha);
    ModuloAcesso m(b);
    m.AtualizarTabelaOperacao();
    // Neither planted row hinders the work-group step; only the table conversion after it stops.
    EXPECT_TRUE(m.AtualizarGrupoTrabalhoOperador());
    EXPECT_FALSE(m.AtualizarTabelasAcesso());
    EXPECT_FALSE(m.AtualizarTabelasAcesso()); // still there: the same stop
    // In both cases the stop comes before the operator foreign key exists, so the resumed run
    // still has to create it.
    EXPECT_EQ(b.value("select count(*) from RDB$RELATION_CONSTRAINTS where RDB$CONSTRAINT_NAME = "
                      "'FK_ACESSO_OPERADOR_OPERADOR'")
                  .asInt(),
              0);

    b.execute(GetParam().reparo);
    EXPECT_TRUE(m.AtualizarTabelasAcesso());
    // Three units and two CPFs, or two units and three CPFs.
    EXPECT_EQ(b.value("select count(*) from ACESSO_OPERADOR").asInt(), 6);
    // Exactly one grant for BETO on unit 1 shows that resuming neither lost nor repeated rows from
    // the first attempt.
    EXPECT_EQ(
        b.value("select count(*) from ACESSO_OPERADOR where ENTIDADE = 1 and CPF_OPERADOR = '11144477735'").asInt(), 1);
    EXPECT_EQ(b.value("select count(*) from ACESSOANO where ANO = '2021' and ID_ENTIDADE = 1").asInt(), 1);
    // The CPF is valid but unit 9 does not exist, so the refusal shows that grants are now bound
    // to real units.
    EXPECT_THROW(b.execute("insert into ACESSO_OPERADOR values (9, '52998224725')"), db::DbError);
    // Would give BETO the CPF that ANA already holds, which the finished layout must refuse.
    EXPECT_THROW(b.execute("update OPERACAO set CPF = '52998224725' where USUARIO = 'BETO'"), db::DbError);
    EXPECT_TRUE(m.AtualizarTabelasAcesso());
    EXPECT_EQ(b.value("select count(*) from ACESSO_OPERADOR").asInt(), 6);
}

// The first case adds a unit coded 'AB' and mends it to '03', giving three units and two CPFs. The
// second adds DUDA with BETO's CPF and then gives her another, making two units and three CPFs.
// Either way six grants result, which lets both share one expected count.
INSTANTIATE_TEST_SUITE_P(
    Acesso, AcessoInterrompido,
    ::testing::Values(
        ConversaoInterrompida{"insert into ACESSO values ('AB', 'FUNDO C', 'C:\\C\\', 'SOUSA', 'PARAÍBA')",
                              "update ACESSO set CODIGO = '03' where CODIGO = 'AB'"},
        ConversaoInterrompida{"insert into OPERACAO values ('DUDA', 4, '11144477735', 'DUDA', 0, 'rty')",
                              "update OPERACAO set CPF = '39053344705' where USUARIO = 'DUDA'"}));

TEST(Acesso, DatabaseWithoutWorkGroupColumnGetsIt)
{
    test::TempProgramFolder pasta;
    db::Database b;
    ModuloAcesso::criarBanco(b, pasta.path() + "DBACESSO.FDB");
    // Takes a current database back by one column, so the work-group step is tested apart from the
    // rest of the old layout.
    b.executeRaw("ALTER TABLE OPERACAO DROP GRUPO_TRAB_ESPECIFICO");
    ModuloAcesso m(b);
    m.AtualizarTabelaOperacao();
    EXPECT_TRUE(m.AtualizarGrupoTrabalhoOperador());
    EXPECT_TRUE(m.AtualizarTabelasAcesso());
    // Naming the column makes the query itself depend on its having been added, even if the table
    // has no rows; any existing operator must also have a non-null value.
    EXPECT_TRUE(b.value("select count(*) from OPERACAO where GRUPO_TRAB_ESPECIFICO is null").asInt() == 0);
}
