/*
 * Follows a session from the first installation to the loaded working context, on real databases
 * in a temporary folder. Login checks the operator and the year, lists the units and opens the
 * chosen year database; then the daily stamp, the competência and the work group are read from it
 * into ctx(), the state that all these steps share. A ScriptedInteraction queues the answers to
 * the questions and records the messages, so answers must be queued before the call that asks.
 * Failures are expected to come back as false with a message.
 */
#include "core/Contexto.h"
#include "db/Database.h"
#include "db/Query.h"
#include "shell/Acesso.h"
#include "shell/Bancos.h"
#include "shell/CadeiaVersao.h"
#include "shell/CriacaoBancoAno.h"
#include "shell/GruposTrabalho.h"
#include "shell/Inicio.h"
#include "shell/Login.h"
#include "shell/Mudanca.h"
#include "shell/Paineis.h"
#include "shell/PrimeiraInstalacao.h"
#include "shell/RegrasCompetencia.h"
#include "shell/Sessao.h"

#include "InstalacaoTeste.h"
#include "ScriptedInteraction.h"
#include "TempProgramFolder.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace tavrin;

namespace {

// Must be the CPF that the fixture's installation registers, because the tests log in with it and
// look up its row.
const QString kCpfAdministrador = "52998224725";
const QString kCpfOp = "11144477735";

using Instalacao = InstalacaoDeTeste;

} // namespace

TEST_F(Instalacao, FirstInstallationCreatesAdministratorUnitAndYearDatabase)
{
    db::Database& a = acesso();
    EXPECT_EQ(a.value("select ACESSO from OPERACAO where CPF = :c", {{"c", kCpfAdministrador}}).asInt(), 1);
    // The installed password is not in this column, though logging in with it works in the tests
    // below. The query has no condition because the installation creates a single operator.
    EXPECT_EQ(a.value("select SENHA from OPERACAO").asString(), "");
    EXPECT_EQ(a.value("select ESTADO from ACESSO where ID = 1").asString(), "PARAÍBA");
    EXPECT_EQ(a.value("select count(*) from ACESSOANO where ANO = '2021'").asInt(), 1);
    EXPECT_EQ(a.value("select count(*) from ACESSO_OPERADOR").asInt(), 1);
    const QString anoDb = pasta.path() + "Dados/01/2021/DBKVEL.FDB";
    // Checked before connecting, so that a missing file is reported as such and not as a
    // connection error.
    ASSERT_TRUE(QFile::exists(anoDb));
    db::Database y;
    y.connect(anoDb);
    EXPECT_EQ(y.value("select AA from TBNOTAS").asString(), "2021");
    EXPECT_EQ(y.value("select CONTROLEVERSAO from TBNOTAS").asInt(), kVersaoAtualSchema);
    // The federal chart of 2021, not the handful of seed accounts.
    EXPECT_GT(y.value("select count(*) from TBCONTABIL_PCASP where ANO_CRIACAO = '2021'").asInt(), 5000);
}

// Does not use the fixture, whose installation would already be made: the model has to lie in
// Config before CriarInstalacao runs.
TEST(PrimeiraInstalacao, ModelOfAnotherYearGivesWayToADatabaseOfTheInstallationYear)
{
    test::TempProgramFolder pasta;
    // ctx() is shared by the whole process, so without a fixture the test prepares it and the
    // program folder itself.
    ctx().iniciar();
    ctx().PastaPrograma = pasta.path();
    {
        // The inner block ends the model's Database object before the installation looks at the
        // file.
        db::Database modelo;
        CriarBancoAno(modelo, pasta.file("Config/DBKVEL.FDB"), 2020, false);
    }
    DadosInstalacao d = DadosInstalacaoDeTeste(pasta.path());
    CriarInstalacao(d);
    db::Database y;
    y.connect(pasta.path() + "Dados/01/2021/DBKVEL.FDB");
    // AA tells the two apart: a copy of the model would say 2020.
    EXPECT_EQ(y.value("select AA from TBNOTAS").asString(), "2021");
    EXPECT_GT(y.value("select count(*) from TBCONTABIL_PCASP where ANO_CRIACAO = '2021'").asInt(), 5000);
}

TEST_F(Instalacao, WrongPasswordIsRefusedAndTheRightOneOpensTheUnit)
{
    ModuloAcesso m(BancoAcesso());
    {
        // The refused attempt has its own block and its own script, so its message is the only one
        // counted.
        test::ScriptedInteraction s;
        ProcessoLogin login(m);
        EXPECT_FALSE(login.confirmar(kCpfAdministrador, "errada"));
        ASSERT_EQ(s.messages().size(), 1);
        EXPECT_EQ(s.messages().front(), kMsgOperadorInvalido);
        EXPECT_EQ(s.shown().front().caption, "Acesso ao Sistema");
    }
    test::ScriptedInteraction s;
    ProcessoLogin login(m);
    // The year is asked again until it is accepted: 2017 is too low, 2023 too high, and "abcd"
    // gets the same message as a year too high. The fourth answer, 2021, ends the loop, which
    // leaves three messages.
    s.type("2017").type("2023").type("abcd").type("2021");
    ASSERT_TRUE(login.confirmar(kCpfAdministrador, "s3nha"));
    EXPECT_EQ(s.messages(), (QStringList{kMsgAnoAbaixo, kMsgAnoAcima, kMsgAnoAcima}));
    EXPECT_TRUE(login.administrador());
    ASSERT_EQ(login.unidades(), (QList<ItemUnidade>{{"01-PREFEITURA MUNICIPAL DE SOUSA", 1}}));
    EXPECT_TRUE(login.escolherUnidade(1));
    EXPECT_EQ(login.rotuloCaminho(), "Acesso Local");
    ASSERT_TRUE(login.abrirUnidade());

    // A reference to the live context, not a copy, so the checks after PrepararBancoAno below see
    // the new values through it.
    const ContextoTrabalho& c = ctx();
    EXPECT_EQ(c.CpfOperador, kCpfAdministrador);
    EXPECT_EQ(c.NomeOperador, "ANA LIMA");
    EXPECT_EQ(c.NivelAcesso, 1);
    EXPECT_EQ(c.AnoExercicio, "2021");
    EXPECT_TRUE(c.LoginConfirmado);
    EXPECT_EQ(c.CaminhoBancoExercicio, pasta.path() + "Dados/01/2021/DBKVEL.FDB");
    EXPECT_EQ(c.PastaExercicio, pasta.path() + "Dados/01/2021/");
    EXPECT_EQ(c.IdUnidadeTrabalho, "01");
    // Built from the unit's number and its city, while DescricaoUnidadeSelecionada has the number
    // and the full name shown in the list.
    EXPECT_EQ(c.NomeUnidadeTrabalho, "01-SOUSA");
    EXPECT_EQ(c.TituloEstado, "ESTADO DA PARAÍBA");
    EXPECT_EQ(c.DescricaoUnidadeSelecionada, "01-PREFEITURA MUNICIPAL DE SOUSA");
    EXPECT_TRUE(QDir(c.PastaExtratos).exists());
    EXPECT_TRUE(BancoAno().connected());
    // The access database is needed up to the choice of the unit; once the year database is open
    // it is closed again.
    EXPECT_FALSE(BancoAcesso().connected());

    // Tomorrow and not today, so that DataSessao can match only if it is taken from the date
    // passed in, not from the clock.
    const QDate amanha = QDate::currentDate().addDays(1);
    ASSERT_TRUE(PrepararBancoAno(BancoAno(), amanha));
    EXPECT_EQ(c.CompetenciaAtual, "012021");
    EXPECT_EQ(c.DataSessao, amanha.toString("dd/MM/yyyy"));
}

TEST_F(Instalacao, UnitListFollowsYearAndOperatorAndMissingDatabaseIsReported)
{
    db::Database& a = acesso();
    a.execute("insert into ACESSO values (2, '02', 'CAMARA MUNICIPAL', :c, 'SOUSA', 'BAHIA')",
              {{"c", pasta.path() + "Dados/02/"}});
    a.execute("insert into ACESSO values (3, '03', 'FUNDO', :c, 'SOUSA', 'BAHIA')",
              {{"c", pasta.path() + "Dados/03/"}});
    a.execute(
        "insert into OPERACAO (USUARIO, ACESSO, CPF, NOME, PERMISSAO, SENHA) values ('BETO', 3, :c, 'BETO', 0, 'x1')",
        {{"c", kCpfOp}});
    // Unit 2 has the year 2021 and unit 3 only 2020. The operator is allowed both but not unit 1,
    // so a login for 2021 must list unit 2 alone.
    a.execute("insert into ACESSOANO values ('2021', 2)");
    a.execute("insert into ACESSOANO values ('2020', 3)");
    a.execute("insert into ACESSO_OPERADOR values (2, :c)", {{"c", kCpfOp}});
    a.execute("insert into ACESSO_OPERADOR values (3, :c)", {{"c", kCpfOp}});
    a.disconnect();

    ModuloAcesso m(BancoAcesso());
    test::ScriptedInteraction s;
    ProcessoLogin login(m);
    s.type("2021");
    ASSERT_TRUE(login.confirmar(kCpfOp, "x1")); // clear legacy password, migrated
    EXPECT_FALSE(login.administrador());
    EXPECT_EQ(login.unidades(), (QList<ItemUnidade>{{"02-CAMARA MUNICIPAL", 2}}));

    // Unit 2 has no year database: reported, a new year asked, the list kept.
    EXPECT_FALSE(login.escolherUnidade(3));
    ASSERT_TRUE(login.escolherUnidade(2));
    // Answers the question for another year that follows the missing database. The year in the
    // context becomes 2020, and abrirUnidade still returns false because a unit has to be chosen
    // again.
    s.type("2020");
    EXPECT_FALSE(login.abrirUnidade());
    EXPECT_TRUE(s.messages().contains(kMsgBancoNaoLocalizado));
    EXPECT_EQ(s.messages().last(), kMsgSelecioneUnidade);
    EXPECT_EQ(login.unidades().size(), 1);
    EXPECT_EQ(ctx().AnoExercicio, "2020");
    EXPECT_FALSE(ctx().LoginConfirmado);
}

TEST_F(Instalacao, DailyStampAndCompetenciaChange)
{
    db::Database y;
    y.connect(pasta.path() + "Dados/01/2021/DBKVEL.FDB");
    y.execute("insert into TBEMPRESA (CNPJ, UND_GESTORA, DATA_PROCESSAMENTO) values ('11222333000181', '201001', "
              "'2021-01-01')");
    y.execute("update TBNOTAS set DATACAD = '2021-03-01'");
    // The first run of a day moves DATACAD from 1 to 10 March and sets DATA_PROCESSAMENTO to the
    // day before, 9 March.
    EXPECT_TRUE(CarimbarDataDoDia(y, QDate(2021, 3, 10)));
    EXPECT_EQ(y.value("select DATACAD from TBNOTAS").asDate(), QDate(2021, 3, 10));
    EXPECT_EQ(y.value("select DATA_PROCESSAMENTO from TBEMPRESA").asDate(), QDate(2021, 3, 9));
    y.execute("update TBEMPRESA set DATA_PROCESSAMENTO = '2021-01-05'");
    // The same day again: DATACAD already holds the date, so the call returns false and the
    // hand-set 5 January stays.
    EXPECT_FALSE(CarimbarDataDoDia(y, QDate(2021, 3, 10)));
    EXPECT_EQ(y.value("select DATA_PROCESSAMENTO from TBEMPRESA").asDate(), QDate(2021, 1, 5));

    ctx().AnoExercicio = "2021";
    test::ScriptedInteraction s;
    // Month 13, and a year other than that of the session, are refused before anything is written:
    // MM is still "01".
    EXPECT_FALSE(DefinirCompetencia(y, "13", "2021"));
    EXPECT_FALSE(DefinirCompetencia(y, "05", "2020"));
    EXPECT_EQ(y.value("select MM from TBNOTAS").asString(), "01");

    // Drops what the two refusals above recorded, so the lists below belong to the next call
    // alone.
    s.clear();
    // Saying no to the question leads to a prompt for another competência, repeated until one
    // fits: 0520 lacks two digits, 052020 is of another year, and 042021 is taken.
    s.no().type("0520").type("052020").type("042021");
    ASSERT_TRUE(DefinirCompetencia(y, "2", "2021"));
    EXPECT_EQ(s.questions(), QStringList{"Deseja manter a competência : 02/2021, para esta Unidade de Trabalho?"});
    EXPECT_EQ(s.messages(), (QStringList{kMsgCompetenciaMMAAAA, kMsgCompetenciaAlterada}));
    EXPECT_EQ(ctx().CompetenciaAtual, "042021");
    // The two values part here: the month asked for, 02, is stored in the database, while 04/2021
    // holds for this session only.
    EXPECT_EQ(y.value("select MM from TBNOTAS").asString(), "02");
    db::Query q(y);
    q.setSql("select BM_INICIO, SM_INICIO, AN_INICIO, AN_FIM from TBINFOR_REORGF");
    q.open();
    EXPECT_EQ(q.field("BM_INICIO").asString(), "012021");
    EXPECT_EQ(q.field("SM_INICIO").asString(), "012020");
    // The periods follow the stored 02/2021 and not the session's 04/2021. The twelve months that
    // end in 02/2021 begin eleven months earlier, in 03/2020.
    EXPECT_EQ(q.field("AN_INICIO").asString(), "032020");
    EXPECT_EQ(q.field("AN_FIM").asString(), "022021");
}

TEST_F(Instalacao, WorkGroupsOfTheOperator)
{
    db::Database y;
    y.connect(pasta.path() + "Dados/01/2021/DBKVEL.FDB");
    y.execute("insert into TBEMPRESA (CNPJ, UND_GESTORA, GESTOR, CRC, CONTADOR) values ('11222333000181', '201001', "
              "'PREFEITO', 'PB 12 345', 'CONTADOR')");
    y.execute("insert into TBEMPRESA (CNPJ, UND_GESTORA, GESTOR) values ('11444777000161', '201002', 'DIRETOR')");
    // Of the three organs, only the two with AUTARQUIA 'S', groups 2 and 3, are offered as work
    // groups. The first organ, group 0, serves when there is no such organ.
    y.execute(
        "insert into TBORGAO (CODIGO, DESCR, GRUPO_CONT, AUTARQUIA, INCORPORADO, ORDENADOR, RESPONSAVEL, UND_GESTORA) "
        "values ('02000', 'PREFEITURA', 0, 'N', 'N', 'N', '', '201001')");
    y.execute(
        "insert into TBORGAO (CODIGO, DESCR, GRUPO_CONT, AUTARQUIA, INCORPORADO, ORDENADOR, RESPONSAVEL, UND_GESTORA) "
        "values ('02100', 'FUNDO SAUDE', 2, 'S', 'N', 'S', 'SECRETARIO', '201002')");
    y.execute(
        "insert into TBORGAO (CODIGO, DESCR, GRUPO_CONT, AUTARQUIA, INCORPORADO, ORDENADOR, RESPONSAVEL, UND_GESTORA) "
        "values ('02200', 'IPM', 3, 'S', 'N', 'N', '', '201002')");
    ctx().NomeUnidadeTrabalho = "01-SOUSA";
    ctx().IdUnidadeTrabalho = "01";

    {
        test::ScriptedInteraction s;
        // An empty list puts no limit on the operator, so both groups are offered; index 0 is
        // group 2 and index 1 is group 3.
        ctx().GruposTrabalhoOperador = "";
        s.choose(0);
        ASSERT_TRUE(CarregarGrupoTrabalho(y));
        ASSERT_EQ(s.shown().size(), 1u);
        EXPECT_EQ(s.shown().front().caption, "Seleção do Grupo de Trabalho");
        EXPECT_EQ(ctx().GrupoTrabalho, 2);
        // "Mudar Grupo de Trabalho" offers the same choice and says nothing more.
        s.choose(1);
        ASSERT_TRUE(MudarGrupoTrabalho(y));
        EXPECT_EQ(s.shown().size(), 2u);
        EXPECT_EQ(ctx().GrupoTrabalho, 3);
        s.choose(0);
        ASSERT_TRUE(CarregarGrupoTrabalho(y));
        // FUNDO SAUDE has ORDENADOR 'S', so the manager's name is the organ's RESPONSAVEL and not
        // DIRETOR, the GESTOR of its managing unit.
        EXPECT_EQ(ctx().NomeGestor, "SECRETARIO");
        EXPECT_EQ(ctx().NomeEntidade, "01-SOUSA (FUNDO SAUDE)");
        EXPECT_EQ(ctx().OrgaoGrupoTrabalho, "02100");
    }
    {
        // Limited to "2,3": both groups are offered; closing the choice
        // applies the line shown.
        test::ScriptedInteraction s;
        ctx().GruposTrabalhoOperador = "2,3";
        s.cancel();
        ASSERT_TRUE(CarregarGrupoTrabalho(y));
        EXPECT_EQ(ctx().DescricaoGrupoTrabalho, "2 - FUNDO SAUDE");
    }
    {
        // Limited to "3" alone: nothing to choose, and "Mudar Grupo de
        // Trabalho" says why and what to set, the operator's list included.
        test::ScriptedInteraction s;
        ctx().GruposTrabalhoOperador = "3";
        EXPECT_FALSE(HaGrupoParaEscolher(y));
        ASSERT_TRUE(MudarGrupoTrabalho(y));
        EXPECT_EQ(ctx().GrupoTrabalho, 3);
        ASSERT_EQ(s.messages().size(), 1);
        EXPECT_EQ(s.messages().front(), MsgSemGrupoParaEscolher());
        EXPECT_TRUE(s.messages().front().contains(
            "\"Grupo Distinto = Sim\" no órgão de cada grupo em Tabelas → Tabelas → \"Poder e Unidade Orçamentária\""));
        EXPECT_TRUE(s.messages().front().contains("dos grupos liberados para este operador"));
        EXPECT_TRUE(s.messages().front().contains("Cadastro de Senhas"));
    }
    {
        test::ScriptedInteraction s;
        // The operator's list is text, and one that is not plain numbers and commas is refused
        // with a message; no group is loaded.
        ctx().GruposTrabalhoOperador = "0) or (1=1";
        EXPECT_FALSE(CarregarGrupoTrabalho(y));
        EXPECT_EQ(s.messages(), QStringList{kMsgGruposInvalidos});
    }
    {
        // No autarchy in the operator's list: the group of the first organ.
        test::ScriptedInteraction s;
        ctx().GruposTrabalhoOperador = "";
        // With no autarchy left there is nothing to ask: the first organ's group 0 is taken
        // without a dialog, and OrgaoGrupoTrabalho stays empty although the entity's name still
        // shows the organ.
        y.execute("update TBORGAO set AUTARQUIA = 'N'");
        ASSERT_TRUE(CarregarGrupoTrabalho(y));
        EXPECT_TRUE(s.shown().empty());
        EXPECT_EQ(ctx().GrupoTrabalho, 0);
        EXPECT_EQ(ctx().OrgaoGrupoTrabalho, "");
        EXPECT_EQ(ctx().NomeEntidade, "01-SOUSA (PREFEITURA)");
        // Stored as "PB 12 345"; the context holds it without the spaces.
        EXPECT_EQ(ctx().CrcContador, "PB12345");
        EXPECT_EQ(ctx().UnidadeGestora, "201001");
        EXPECT_EQ(PaineisStatus(ctx()).at(5), "0 - PREFEITURA");
    }
    {
        // A new year before its first organ: the unit's name alone, no empty brackets.
        test::ScriptedInteraction s;
        // Having no organ is not a failure: loading still succeeds.
        y.execute("delete from TBORGAO");
        ASSERT_TRUE(CarregarGrupoTrabalho(y));
        EXPECT_EQ(ctx().NomeEntidade, "01-SOUSA");
    }
}

TEST_F(Instalacao, ReloadAfterAChangeAndSessionFailuresEndTheProgram)
{
    db::Database y;
    y.connect(pasta.path() + "Dados/01/2021/DBKVEL.FDB");
    // The database now says July while the context still says January, so 072021 can only come
    // from reading the database again.
    y.execute("update TBNOTAS set MM = '07'");
    ctx().CompetenciaAtual = "012021";
    ctx().GruposTrabalhoOperador = "";
    {
        test::ScriptedInteraction s;
        ASSERT_TRUE(RecarregarContexto(y));
        EXPECT_EQ(ctx().CompetenciaAtual, "072021");
        EXPECT_EQ(CompetenciaArmazenada(y), std::make_pair(QString("07"), QString("2021")));
    }
    {
        test::ScriptedInteraction s;
        ctx().GruposTrabalhoOperador = "0) or (1=1";
        // A failure while loading the work group makes the whole reload fail, with the message of
        // that step.
        EXPECT_FALSE(RecarregarContexto(y));
        EXPECT_EQ(s.messages(), QStringList{kMsgGruposInvalidos});
    }
    // A database that is not open: no exception escapes, the program ends.
    db::Database fechado;
    EXPECT_FALSE(CarregarSessao(fechado, QDate::currentDate()));
    EXPECT_FALSE(RecarregarContexto(fechado));
}

TEST_F(Instalacao, ChangeOfEntityLeavesNothingOfThePreviousUnitAndKeepsTheSessionDate)
{
    db::Database& a = acesso();
    a.execute("insert into ACESSO values (2, '02', 'CAMARA MUNICIPAL', :c, 'POMBAL', 'BAHIA')",
              {{"c", pasta.path() + "Dados/02/"}});
    a.execute("insert into ACESSOANO values ('2021', 2)");
    a.execute("insert into ACESSO_OPERADOR values (2, :c)", {{"c", kCpfAdministrador}});
    a.disconnect();
    {
        // Both year databases are prepared inside this block, so their connections are gone before
        // the login opens the files.
        db::Database y;
        y.connect(pasta.path() + "Dados/01/2021/DBKVEL.FDB");
        y.execute("insert into TBORGAO (CODIGO, DESCR, GRUPO_CONT, AUTARQUIA, INCORPORADO, ORDENADOR, RESPONSAVEL, "
                  "UND_GESTORA) "
                  "values ('02000', 'PREFEITURA', 0, 'N', 'N', 'N', '', '201001')");
        // Fills the fields that the second unit will lack, so that anything carried over from this
        // unit shows up in the checks at the end.
        y.execute("insert into TBEMPRESA (CNPJ, UND_GESTORA, GESTOR, CRC, CONTADOR, TESOUREIRO, BLOQUEARSALDO, "
                  "DATA_PROCESSAMENTO, DATA_ENVIO_TCE, CAMINHO_GERACAO, IMG_GESTOR, IMG_CONTADOR) values "
                  "('11222333000181', '201001', 'PREFEITO', 'PB 1', 'CONTADOR', 'TESOUREIRO', 'S', '2021-01-04', "
                  "'2021-01-05', 'C:/SAIDA', 'ASSGESTOR', 'ASSCONT')");
        // The second unit's organ names a managing unit without its row.
        QDir().mkpath(pasta.path() + "Dados/02/2021");
        db::Database z;
        CriarBancoAno(z, pasta.path() + "Dados/02/2021/DBKVEL.FDB", 2021, false);
        z.execute("insert into TBORGAO (CODIGO, DESCR, GRUPO_CONT, AUTARQUIA, INCORPORADO, ORDENADOR, RESPONSAVEL, "
                  "UND_GESTORA) "
                  "values ('01000', 'CAMARA', 0, 'N', 'N', 'N', '', '101001')");
        z.execute("update TBNOTAS set DATACAD = '2021-06-01', MM = '06'");
    }

    ModuloAcesso m(BancoAcesso());
    test::ScriptedInteraction s;
    ProcessoLogin login(m);
    s.type("2021");
    ASSERT_TRUE(login.confirmar(kCpfAdministrador, "s3nha"));
    ASSERT_TRUE(login.escolherUnidade(1));
    ASSERT_TRUE(login.abrirUnidade());
    // A date far from today and from the dates stored in both databases, so the check after the
    // change of unit cannot pass by chance.
    ASSERT_TRUE(CarregarSessao(BancoAno(), QDate(2031, 1, 2)));
    const ContextoTrabalho& c = ctx();
    EXPECT_EQ(c.NomeContador, "CONTADOR");
    EXPECT_EQ(c.DataSessao, "02/01/2031");

    MudancaEntidade mudanca(m, 1);
    ASSERT_TRUE(mudanca.iniciar());
    ASSERT_EQ(mudanca.unidades().size(), 2);
    // This opens the other unit's year database, and RecarregarContexto then fills the context
    // from it, so the two calls go together in this order.
    ASSERT_TRUE(mudanca.definirEntidade(2));
    ASSERT_TRUE(RecarregarContexto(BancoAno()));
    EXPECT_EQ(c.NomeUnidadeTrabalho, "02-POMBAL");
    EXPECT_EQ(c.DescricaoUnidadeSelecionada, "02-CAMARA MUNICIPAL");
    EXPECT_EQ(c.CompetenciaAtual, "062021");
    // Unit 101001 has no TBEMPRESA row, so there is nothing to overwrite these fields with; they
    // have to be emptied, or the second unit would show the first one's accountant, manager and
    // signature files.
    for (const QString* v : {&c.NomeContador, &c.CrcContador, &c.NomeGestor, &c.NomeTesoureiro, &c.CnpjEntidade,
                             &c.UnidadeGestora, &c.BloquearSaldo, &c.DataProcessamento, &c.DataEnvioTCE,
                             &c.CaminhoGeracao, &c.ArquivoAssinaturaGestor, &c.ArquivoAssinaturaContador})
        EXPECT_TRUE(v->isEmpty()) << v->toStdString();
    // The deletion checks read the date of the start, not the other unit's.
    EXPECT_EQ(c.DataSessao, "02/01/2031");
}

TEST_F(Instalacao, DatabaseThisBuildCannotUpgradeIsNamedWithItsVersion)
{
    db::Database y;
    y.connect(pasta.path() + "Dados/01/2021/DBKVEL.FDB");
    y.execute("update TBNOTAS set CONTROLEVERSAO = 73");
    // Whatever steps are registered, the one to 74 is missing here.
    const auto passos = PassosVersao();
    PassosVersao().erase(74);
    test::ScriptedInteraction s;
    const bool ok = AtualizarVersaoBanco(y);
    PassosVersao() = passos;
    EXPECT_FALSE(ok);
    EXPECT_EQ(s.messages(), QStringList{kMsgVersaoSemPasso.arg(73).arg(kVersaoAtualSchema)});
    // The version in the database is not advanced when the step to it is missing.
    EXPECT_EQ(y.value("select CONTROLEVERSAO from TBNOTAS").asInt(), 73);
}

TEST_F(Instalacao, DamagedYearDatabaseIsNamedAndAnotherUnitMayBeChosen)
{
    const QString arquivo = pasta.path() + "Dados/01/2021/DBKVEL.FDB";
    {
        // Half of the file is cut off, so it exists but cannot be opened, a different case from
        // the missing database above. The block closes the file before the login reaches it.
        QFile f(arquivo);
        ASSERT_TRUE(f.resize(f.size() / 2));
    }
    ModuloAcesso m(BancoAcesso());
    test::ScriptedInteraction s;
    ProcessoLogin login(m);
    s.type("2021");
    ASSERT_TRUE(login.confirmar(kCpfAdministrador, "s3nha"));
    ASSERT_TRUE(login.escolherUnidade(1));
    EXPECT_FALSE(login.abrirUnidade());
    ASSERT_EQ(s.messages().size(), 1);
    // The message is a template with the file in it, so its fixed part up to the first %1 is
    // compared here and the path on the next line, with the platform's separators.
    EXPECT_TRUE(s.messages().front().startsWith(kMsgBancoNaoAbriu.section("%1", 0, 0)));
    EXPECT_TRUE(s.messages().front().contains(QDir::toNativeSeparators(arquivo)));
    EXPECT_EQ(s.shown().back().icon, MsgIcon::Error);
    // Back to the unit choice: same year, same list, nothing open.
    EXPECT_EQ(ctx().AnoExercicio, "2021");
    EXPECT_EQ(login.unidades().size(), 1);
    // The failed opening undoes the choice, so a unit must be chosen again before another attempt.
    EXPECT_FALSE(login.unidadeEscolhida());
    EXPECT_FALSE(ctx().LoginConfirmado);
    EXPECT_FALSE(BancoAno().connected());
    // The one scripted answer was the year at login, and it was used there.
    EXPECT_EQ(s.pending(), 0u);
}
