/*
 * Exercises the way into the program: the published-version check, the choice of exercise year,
 * the opening of the access and year databases, and a login against a server that does not answer.
 * The tests put real files and databases in temporary folders, and ScriptedInteraction supplies
 * the user's answers and records what was shown. Much of the state lives in the shared ctx(), so
 * the database tests call iniciar() and set PastaPrograma before opening anything.
 */
#include "core/Contexto.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "shell/Acesso.h"
#include "shell/Bancos.h"
#include "shell/CriacaoBancoAno.h"
#include "shell/Login.h"
#include "shell/Sessao.h"

#include "ScriptedInteraction.h"
#include "TempProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QFile>
#include <gtest/gtest.h>

using namespace tavrin;

TEST(Login, VersionCheckOnlyStopsForAPublishedDifferentVersion)
{
    test::TempProgramFolder pasta;
    ctx().VersaoSistema = "7.02.043";
    test::ScriptedInteraction s;
    QString aberta;
    auto abrir = [&](const QString& p) { aberta = p; };
    EXPECT_TRUE(VerificarVersao(abrir)); // no address configured: no check
    const QString publicado = pasta.write("publicado.txt", "7.02.044\n");
    pasta.write("Config\\tavrin.ini", ("[Versao]\nArquivo=file://" + publicado +
                                       "\nPaginaAtualizacao=https://exemplo.invalid/atualizar\n"
                                       "[Fabricante]\nSite=https://exemplo.invalid\n")
                                          .toUtf8());
    EXPECT_FALSE(VerificarVersao(abrir));
    ASSERT_EQ(s.messages().size(), 1);
    EXPECT_EQ(s.messages().front(),
              "Atualize a versão do TAVRIN2021 para que o Sistema possa funcionar corretamente. "
              "Acesse https://exemplo.invalid\rSua Versão: 7.02.043\rVersão Disponível: 7.02.044");
    EXPECT_EQ(aberta, "https://exemplo.invalid/atualizar");
    EXPECT_FALSE(QFile::exists(pasta.file("Config\\tavrin2021.txt")));
    s.clear();
    // Only a line of the usual length counts as another version: 7.02.44 and 07.02.0443 differ
    // from 7.02.043 but have 7 and 10 characters instead of 8, so neither stops the login.
    for (const char* linha : {"7.02.043\n", "7.02.44\n", "07.02.0443\n"}) {
        pasta.write("publicado.txt", linha);
        EXPECT_TRUE(VerificarVersao(abrir)) << linha;
    }
    // An address that cannot be reached must not lock the user out: the check passes without a
    // message.
    pasta.write("Config\\tavrin.ini", "[Versao]\nArquivo=http://127.0.0.1:9/versao.txt\n");
    EXPECT_TRUE(VerificarVersao(abrir));
    EXPECT_TRUE(s.messages().isEmpty());
    EXPECT_EQ(CpfDaLinhaDeComando({"tavrin", "52998224725"}), "52998224725");
    // Ten digits are one short of a CPF, so the argument is ignored.
    EXPECT_EQ(CpfDaLinhaDeComando({"tavrin", "5299822472"}), "");
}

TEST(Login, YearDatabaseFallsBackToTheSecondaryServer)
{
    test::TempProgramFolder pasta;
    ctx().iniciar();
    ctx().PastaPrograma = pasta.path();
    {
        db::Database b;
        QDir().mkpath(pasta.path() + "Dados/2021");
        CriarBancoAno(b, pasta.path() + "Dados/2021/DBKVEL.FDB", 2021, false);
    }
    UnidadeTrabalho u{1, "01", "PREFEITURA", pasta.path() + "Dados/", "SOUSA", "BAHIA"};
    // Nothing listens on the first server; the secondary file names none
    // (the local database).
    ctx().ServidorBanco = "127.0.0.1/9";
    EXPECT_THROW(AbrirBancoUnidade(u, "2021", false), std::exception);
    EXPECT_FALSE(ctx().LoginConfirmado);
    pasta.write("Config\\ipServidor_Secundario.ini", "\n");
    // Two things differ from the call that threw: the secondary file now exists and the last
    // argument is true. ServidorBanco ends up naming the server that answered, here the empty
    // local one.
    AbrirBancoUnidade(u, "2021", true);
    EXPECT_TRUE(BancoAno().connected());
    EXPECT_EQ(ctx().ServidorBanco, "");
    EXPECT_EQ(ctx().CaminhoBancoExercicio, pasta.path() + "Dados/2021/DBKVEL.FDB");
    EXPECT_EQ(ctx().TituloEstado, "ESTADO DA BAHIA");
    // The year becomes a folder in the database path, so four characters are not enough: a
    // separator among them is refused.
    EXPECT_THROW(AbrirBancoUnidade(u, "20/1", true), std::invalid_argument);
    BancoAno().disconnect();
}

TEST(Login, YearAnswersShorterOrLongerThanFourAreAskedAgainSilently)
{
    test::ScriptedInteraction s;
    // The answers of the wrong length, "20", "" and "20211", are asked again without a message.
    // "2017" and "abcd" have four characters and bring the two messages, and "2019" ends the loop
    // at the sixth prompt.
    s.type("20").type("").type("20211").type("2017").type("abcd").type("2019");
    EXPECT_EQ(PerguntarAnoExercicio(), "2019");
    EXPECT_EQ(s.messages(), (QStringList{kMsgAnoAbaixo, kMsgAnoAcima}));
    EXPECT_EQ(s.prompts().size(), 6);
    EXPECT_EQ(s.shown().front().caption, "COMPETÊNCIA ");
}

// The box proposes a year that exists (the latest of the operator's units),
// so closing it opens that year; with none known, the program's latest.
TEST(Login, TheYearProposedIsTheOneAClosedBoxAnswers)
{
    const std::pair<QString, QString> casos[] = {{"2021", "2021"}, {"2019", "2019"}, {"", kAnoMaximo}};
    for (const auto& [proposto, esperado] : casos) {
        test::ScriptedInteraction s;
        s.cancel();
        EXPECT_EQ(PerguntarAnoExercicio(proposto), esperado) << proposto.toStdString();
    }
}

TEST(Login, AccessDatabaseIsNeverTakenFromTheCurrentFolder)
{
    test::TempProgramFolder programa;
    test::TempProgramFolder atual;
    {
        // A real access database sits in the current folder, so the failure below shows that
        // conectar does not look there.
        db::Database b;
        ModuloAcesso::criarBanco(b, atual.path() + "DBACESSO.FDB");
    }
    // The current folder belongs to the whole process, so it is kept here and put back for the
    // tests that follow.
    const QString antes = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(atual.path()));
    ctx().iniciar();
    ctx().PastaPrograma = programa.path();
    db::Database banco;
    ModuloAcesso acesso(banco);
    EXPECT_THROW(acesso.conectar(), db::DbError);
    EXPECT_FALSE(banco.connected());
    // With the server folder configured, that folder is used.
    programa.write("Config/pathServidor.ini", atual.path().toUtf8() + "\n");
    acesso.conectar();
    EXPECT_TRUE(banco.connected());
    banco.disconnect();
    QDir::setCurrent(antes);
}

TEST(Login, SilentServerGivesUpAfterTheConfiguredTimeAndIsNamed)
{
    int argc = 1;
    char arg0[] = "t";
    char* argv[] = {arg0};
    QCoreApplication app(argc, argv);
    // Listens on this machine and never says a word.
    QTcpServer mudo;
    // The system completes the TCP connection even though the test never accepts it, so the client
    // is left waiting for a reply. A closed port would be refused at once and would not exercise
    // the time limit.
    ASSERT_TRUE(mudo.listen(QHostAddress::LocalHost));
    test::TempProgramFolder pasta;
    ctx().iniciar();
    ctx().PastaPrograma = pasta.path();
    pasta.write("Config/tavrin.ini", "[Banco]\nTempoConexao=2\n");
    const QString servidor = QStringLiteral("127.0.0.1/%1").arg(mudo.serverPort());
    pasta.write("Config/ipServidor.ini", servidor.toUtf8() + "\n");

    test::ScriptedInteraction s;
    db::Database banco;
    ModuloAcesso acesso(banco);
    ProcessoLogin login(acesso);
    std::vector<bool> ocupado;
    login.ocupado = [&](bool o) { ocupado.push_back(o); };
    QElapsedTimer relogio;
    relogio.start();
    EXPECT_FALSE(login.confirmar("52998224725", "x"));
    // Two seconds asked: a generous bound still tells it from a login that hangs.
    EXPECT_LT(relogio.elapsed(), 60000);
    EXPECT_TRUE(login.encerrar());
    ASSERT_EQ(s.messages().size(), 1);
    EXPECT_TRUE(s.messages().front().startsWith("não conectou "));
    EXPECT_TRUE(s.messages().front().contains(servidor));
    // The busy state is switched on once and must be switched off on the failure path too.
    EXPECT_EQ(ocupado, (std::vector<bool>{true, false}));
}
