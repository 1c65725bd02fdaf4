// Backup and restore of the year database: the local archive (checked with
// unzip and restored into a fresh folder), the restore from the window with
// its safety archive, the archive that tries to leave the year folder or
// holds a damaged database, a restore stopped after any step, the archive
// list, the permission of the restore, the server script's handshake, the
// modes of the files, and the year's in-use mark at the opening and at the
// program's end, a signal's included.
#include "shell/Backup.h"
#include "core/TerminoPorSinal.h"
#include "shell/Sessao.h"
#include "shell/TravasControle.h"

#include "AdmTeste.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTimer>
#include <csignal>
#include <optional>
#include <random>
#include <sys/stat.h>
#include <zip.h>

using namespace tavrin;
using namespace tavrin::test;

namespace {

class BackupTeste : public AdmTeste {
protected:
    void SetUp() override
    {
        AdmTeste::SetUp();
        ContextoTrabalho& c = ctx();
        c.IdUnidadeTrabalho = "01";
        c.CompetenciaAtual = "032021";
        c.PastaExercicio = pasta.path() + "VUSK01/2021/";
        c.CaminhoBancoExercicio = c.PastaExercicio + "DBKVEL.FDB";
        criarBancoAnoPequeno(BancoAno(), c.CaminhoBancoExercicio, 3);
        // The control row of the session's exercise, as a year database holds it.
        BancoAno().execute("update TBNOTAS set AA = '2021'");
    }

    // A server script that never answers, counting its starts and the waits.
    AmbienteBackup servidorMudo()
    {
        AmbienteBackup a;
        a.iniciarScript = [this](const QString& programa, const QStringList& args) {
            ++inicios;
            programaIniciado = programa;
            argumentos = args;
            return true;
        };
        a.esperar = [this](int ms) {
            ++esperas;
            EXPECT_EQ(ms, 1000);
        };
        return a;
    }

    const QDateTime momento{QDate(2021, 3, 5), QTime(14, 7, 9)};
    int inicios = 0, esperas = 0;
    QString programaIniciado;
    QStringList argumentos;
};

int unzipTeste(const QString& arquivo)
{
    QProcess p;
    p.start("unzip", {"-t", arquivo});
    p.waitForFinished(30000);
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// An archive holding exactly the named entries with small contents.
void zipCom(const QString& arquivo, const QStringList& nomes)
{
    int erro = 0;
    zip_t* z = zip_open(QFile::encodeName(arquivo).constData(), ZIP_CREATE | ZIP_TRUNCATE, &erro);
    ASSERT_NE(z, nullptr);
    static const char conteudo[] = "conteudo";
    for (const QString& n : nomes) {
        zip_source_t* s = zip_source_buffer(z, conteudo, sizeof conteudo - 1, 0);
        ASSERT_GE(zip_file_add(z, n.toUtf8().constData(), s, ZIP_FL_ENC_UTF_8), 0);
    }
    ASSERT_EQ(zip_close(z), 0);
}

// The permission bits of a file.
unsigned modo(const QString& arquivo)
{
    struct stat st {};
    return ::stat(QFile::encodeName(arquivo).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// What a kill does: the run stops where it is, nothing is cleaned up.
struct Parada {};

// The year's contents: the rows of both tables, in order, hashed.
QByteArray resumoBanco(db::Database& banco)
{
    QCryptographicHash h(QCryptographicHash::Sha256);
    for (const QString sql : {"select MM, AA, SITUACAO_BK from TBNOTAS", "select ID, TXT from DADOS order by ID"}) {
        db::Query q(banco);
        q.setSql(sql);
        q.open();
        for (; !q.eof(); q.next())
            for (int i = 0; i < (sql.contains("TBNOTAS") ? 3 : 2); ++i)
                h.addData(q.field(i).asString().toUtf8() + '|');
    }
    return h.result();
}

} // namespace

TEST(Backup, ArchiveNameAndFolder)
{
    EXPECT_EQ(ProcessoBackup::nomeArquivo("07", "122021", QDateTime(QDate(2021, 12, 31), QTime(23, 5, 1))),
              "VUSK07-2021-Gerado_no_Dia_31.12.2021_as_23.05.01.zip");
    EXPECT_EQ(ProcessoBackup::pastaBackup("/opt/tavrin/", "", "07"), "/opt/tavrin/Backup/VUSK07/");
    EXPECT_EQ(ProcessoBackup::pastaBackup("/opt/tavrin/", "localhost", "07"), "/opt/tavrin/Backup/VUSK07/");
    // A server installation on drive D: the server's share named D.
    EXPECT_EQ(ProcessoBackup::pastaBackup("D:/Tavrin/", "servidor", "07"), "//servidor/D/Tavrin/Backup/VUSK07/");
}

TEST(Backup, UnsafeEntryNames)
{
    for (const QString n : {"../x", "a/../../x", "..\\x", "/etc/x", "C:/x", ""})
        EXPECT_FALSE(EntradaInsegura(n).isEmpty()) << n.toStdString();
    for (const QString n : {"DBKVEL.FDB", "Temp/DBKVEL.FDB", "a..b"})
        EXPECT_TRUE(EntradaInsegura(n).isEmpty()) << n.toStdString();
}

TEST_F(BackupTeste, LocalArchiveOpensWithUnzipAndRestoresIntoAFreshFolder)
{
    // A copy left by an earlier run must not end up in today's archive.
    pasta.write("VUSK01/2021/Temp/DBKVEL.FDB", "copia velha");
    ScriptedInteraction s;
    std::vector<int> gauge;
    AmbienteBackup amb;
    amb.progresso = [&](int p) { gauge.push_back(p); };
    ProcessoBackup p(BancoAno(), momento, amb);
    EXPECT_EQ(p.pasta(), pasta.path() + "Backup/VUSK01/");
    EXPECT_EQ(p.arquivoBackup(), pasta.path() + "Backup/VUSK01/VUSK01-2021-Gerado_no_Dia_05.03.2021_as_14.07.09.zip");

    // The database stays attached (and written) while the backup runs.
    ASSERT_TRUE(p.criarBackup());
    EXPECT_EQ(s.messages(), QStringList{kMsgBackupRealizado});
    EXPECT_EQ(gauge.front(), 0);
    EXPECT_EQ(gauge.back(), 0);
    EXPECT_EQ(p.arquivos(), QStringList{"VUSK01-2021-Gerado_no_Dia_05.03.2021_as_14.07.09.zip"});
    EXPECT_FALSE(QFile::exists(ctx().PastaExercicio + "Temp/DBKVEL.FDB"));
    EXPECT_EQ(unzipTeste(p.arquivoBackup()), 0);
    EXPECT_EQ(EntradasZip(p.arquivoBackup()), QStringList{"DBKVEL.FDB"});

    BancoAno().execute("insert into DADOS (ID, TXT) values (4, 'depois')");
    const QString nova = pasta.path() + "restaurado/";
    ASSERT_TRUE(DescompactarArquivo(p.arquivoBackup(), nova));
    db::Database restaurado;
    restaurado.connect(nova + "DBKVEL.FDB");
    EXPECT_EQ(contar(restaurado, "DADOS"), 3);
    EXPECT_EQ(restaurado.value("select TXT from DADOS where ID = 2").asString(), "linha 2");
}

TEST_F(BackupTeste, RestoreTakesTheSafetyArchiveAndPutsTheChosenDatabaseBack)
{
    ScriptedInteraction s;
    ProcessoBackup p(BancoAno(), momento);
    ASSERT_TRUE(p.criarBackup());
    BancoAno().execute("insert into DADOS (ID, TXT) values (4, 'depois')");
    const QString escolhido = p.arquivos().front();

    ASSERT_TRUE(p.escolherOpcao(1));
    ASSERT_TRUE(p.restauracaoDisponivel());
    s.clear();
    s.no();
    EXPECT_FALSE(p.restaurar(escolhido));
    EXPECT_EQ(contar(BancoAno(), "DADOS"), 4);

    s.clear();
    s.yes();
    EXPECT_FALSE(p.restaurar(""));
    EXPECT_EQ(s.messages(), (QStringList{kMsgAvisoRestauracao, kMsgEscolhaArquivo}));
    EXPECT_EQ(s.shown().front().caption, kCaptionAvisoRestauracao);

    s.clear();
    s.yes();
    ASSERT_TRUE(p.restaurar(escolhido)) << s.messages().join("|").toStdString();
    EXPECT_EQ(s.messages(), (QStringList{kMsgAvisoRestauracao, kMsgRestauracaoRealizada}));
    EXPECT_TRUE(BancoAno().connected());
    EXPECT_EQ(contar(BancoAno(), "DADOS"), 3);
    // The database as it was before the restore is in the safety archive.
    const QString seguranca = p.arquivoBackup() + kSufixoBackupRestauracao;
    ASSERT_TRUE(QFile::exists(seguranca));
    const QString conferir = pasta.path() + "seguranca/";
    DescompactarArquivo(seguranca, conferir);
    db::Database antes;
    antes.connect(conferir + "DBKVEL.FDB");
    EXPECT_EQ(contar(antes, "DADOS"), 4);
}

TEST_F(BackupTeste, ArchiveWithAnEntryOutsideTheFolderRestoresNothing)
{
    ScriptedInteraction s;
    ProcessoBackup p(BancoAno(), momento);
    QDir().mkpath(p.pasta());
    zipCom(p.pasta() + "malicioso.zip", {"DBKVEL.FDB", "../x"});
    EXPECT_THROW(DescompactarArquivo(p.pasta() + "malicioso.zip", ctx().PastaExercicio), ErroArquivoZip);
    EXPECT_FALSE(QFile::exists(pasta.path() + "VUSK01/x"));

    ASSERT_TRUE(p.escolherOpcao(1));
    s.yes();
    EXPECT_FALSE(p.restaurar("malicioso.zip"));
    ASSERT_FALSE(s.messages().isEmpty());
    EXPECT_TRUE(s.messages().last().startsWith(kMsgErroRestauracao));
    EXPECT_TRUE(s.messages().last().contains("../x"));
    EXPECT_EQ(s.shown().back().icon, MsgIcon::Error);
    EXPECT_FALSE(QFile::exists(pasta.path() + "VUSK01/x"));
    EXPECT_TRUE(BancoAno().connected());
    EXPECT_EQ(contar(BancoAno(), "DADOS"), 3);

    // An archive without the database, or with a file that is no database.
    zipCom(p.pasta() + "vazio.zip", {"outro.txt"});
    zipCom(p.pasta() + "falso.zip", {"DBKVEL.FDB"});
    for (const QString nome : {"vazio.zip", "falso.zip"}) {
        s.clear();
        s.yes();
        EXPECT_FALSE(p.restaurar(nome));
        EXPECT_TRUE(s.messages().last().startsWith(kMsgErroRestauracao)) << nome.toStdString();
        EXPECT_TRUE(BancoAno().connected());
        EXPECT_EQ(contar(BancoAno(), "DADOS"), 3);
    }
}

TEST_F(BackupTeste, OnlyLevelOneMayChooseTheRestore)
{
    ScriptedInteraction s;
    ctx().NivelAcesso = 2;
    ProcessoBackup p(BancoAno(), momento);
    EXPECT_FALSE(p.escolherOpcao(1));
    EXPECT_EQ(s.messages(), QStringList{"Você não tem permissão para acessar esta funcionalidade!"});
    EXPECT_EQ(s.shown().front().caption, "TAVRIN");
    EXPECT_EQ(s.shown().front().icon, MsgIcon::Error);
    EXPECT_FALSE(p.restauracaoDisponivel());
    EXPECT_TRUE(p.escolherOpcao(0));
    EXPECT_FALSE(p.restaurar("qualquer.zip"));

    // Terminal-service mode never restores, whatever the level.
    ctx().NivelAcesso = 1;
    ctx().TerminalService = true;
    ASSERT_TRUE(p.escolherOpcao(1));
    EXPECT_FALSE(p.restauracaoDisponivel());
}

TEST_F(BackupTeste, ServerBackupAlreadyRunningStartsNothing)
{
    ctx().TerminalService = true;
    BancoAno().execute("update TBNOTAS set SITUACAO_BK = 1");
    ScriptedInteraction s;
    ProcessoBackup p(BancoAno(), momento, servidorMudo());
    EXPECT_FALSE(p.criarBackup());
    EXPECT_EQ(s.messages(), QStringList{kMsgOutroBackup});
    EXPECT_EQ(s.shown().front().icon, MsgIcon::Warning);
    EXPECT_EQ(RealizarBackup(BancoAno(), p.arquivoBackup(), p.arquivoBanco(), servidorMudo()),
              ResultadoBackup::OutroEmAndamento);
    EXPECT_EQ(inicios, 0);
    EXPECT_EQ(BancoAno().value("select SITUACAO_BK from TBNOTAS").asInt(), 1);
}

// A server backup left running by a program that no longer exists (its
// connection is gone) is taken over, the operator told; one marked running
// by a program that records no holder (an older one, or the script itself)
// still starts nothing.
TEST_F(BackupTeste, ServerBackupLeftByAConnectionThatIsGoneIsTakenOver)
{
    ctx().TerminalService = true;
    {
        db::Database morta;
        morta.connect(ctx().CaminhoBancoExercicio);
        ASSERT_EQ(db::tomarTrava(morta, kTravaBackupServidor, 5), db::Obtencao::Obtida);
        morta.execute("update TBNOTAS set SITUACAO_BK = 3");
        ScriptedInteraction s;
        EXPECT_EQ(RealizarBackup(BancoAno(), pasta.path() + "a.zip", ctx().CaminhoBancoExercicio, servidorMudo()),
                  ResultadoBackup::OutroEmAndamento);
        EXPECT_EQ(inicios, 0);
    }
    ScriptedInteraction s;
    EXPECT_EQ(RealizarBackup(BancoAno(), pasta.path() + "a.zip", ctx().CaminhoBancoExercicio, servidorMudo()),
              ResultadoBackup::Falha);
    EXPECT_EQ(inicios, 1);
    EXPECT_EQ(s.messages(), QStringList{kMsgTravaRetomada});
    EXPECT_EQ(BancoAno().value("select SITUACAO_BK from TBNOTAS").asInt(), 0);
    EXPECT_TRUE(BancoAno().value("select SITUACAO_BK_CONEXAO from TBNOTAS").isNull());
}

TEST_F(BackupTeste, ServerScriptThatNeverAnswersTimesOut)
{
    ctx().TerminalService = true;
    ScriptedInteraction s;
    ProcessoBackup p(BancoAno(), momento, servidorMudo());
    EXPECT_FALSE(p.criarBackup());
    EXPECT_EQ(inicios, 1);
    EXPECT_EQ(esperas, 21);
    EXPECT_EQ(s.messages(), QStringList{kMsgTempoBackup});
    EXPECT_EQ(BancoAno().value("select SITUACAO_BK from TBNOTAS").asInt(), 0);
    EXPECT_EQ(programaIniciado, pasta.path() + "ExecutarBackup.sh");
    EXPECT_EQ(argumentos,
              (QStringList{ctx().PastaExercicio + "DBKVEL.FDB", p.arquivoBackup(), ctx().PastaExercicio + "Temp/",
                           "DBKVEL.FDB", ctx().CaminhoBancoExercicio, "TBNOTAS"}));

    esperas = 0;
    EXPECT_EQ(RealizarBackup(BancoAno(), p.arquivoBackup(), p.arquivoBanco(), servidorMudo()), ResultadoBackup::Falha);
    EXPECT_EQ(esperas, 21);
}

TEST_F(BackupTeste, ServerScriptAnswersThroughTheControlRow)
{
    ctx().TerminalService = true;
    const QString arquivo = ctx().CaminhoBancoExercicio;
    for (const auto& [situacao, mensagem, resultado] : {std::tuple{3, kMsgBackupRealizado, ResultadoBackup::Realizado},
                                                        std::tuple{2, kMsgErroBackup, ResultadoBackup::Falha}}) {
        // The script, on another connection, answers after two waits.
        AmbienteBackup amb = servidorMudo();
        esperas = 0;
        amb.esperar = [&, situacao = situacao](int) {
            if (++esperas == 2) {
                db::Database script;
                script.connect(arquivo);
                script.execute("update TBNOTAS set SITUACAO_BK = :s", {{"s", situacao}});
            }
        };
        ScriptedInteraction s;
        ProcessoBackup p(BancoAno(), momento, amb);
        EXPECT_EQ(p.criarBackup(), situacao == 3);
        EXPECT_EQ(s.messages(), QStringList{mensagem});
        EXPECT_EQ(esperas, 2);
        EXPECT_EQ(BancoAno().value("select SITUACAO_BK from TBNOTAS").asInt(), 0);

        esperas = 0;
        EXPECT_EQ(RealizarBackup(BancoAno(), p.arquivoBackup(), p.arquivoBanco(), amb), resultado);
        EXPECT_EQ(BancoAno().value("select SITUACAO_BK from TBNOTAS").asInt(), 0);
    }
}

TEST_F(BackupTeste, BatchOperationsReactToTheResult)
{
    ScriptedInteraction s;
    EXPECT_TRUE(ConfirmarBackupOperacao(ResultadoBackup::Realizado));
    EXPECT_FALSE(ConfirmarBackupOperacao(ResultadoBackup::OutroEmAndamento));
    s.no();
    EXPECT_FALSE(ConfirmarBackupOperacao(ResultadoBackup::Falha));
    s.yes();
    EXPECT_TRUE(ConfirmarBackupOperacao(ResultadoBackup::Falha));
    EXPECT_EQ(s.messages(), (QStringList{kMsgOutroBackup, kMsgFalhaBackup, kMsgFalhaBackup}));

    // The local backup for a batch operation.
    const QString arquivo = pasta.path() + "Backup/VUSK01/antes_da_operacao.zip";
    EXPECT_EQ(RealizarBackup(BancoAno(), arquivo, ctx().CaminhoBancoExercicio), ResultadoBackup::Realizado);
    EXPECT_EQ(unzipTeste(arquivo), 0);
    EXPECT_EQ(RealizarBackup(BancoAno(), arquivo, pasta.path() + "nao/existe.FDB"), ResultadoBackup::Falha);
}

TEST_F(BackupTeste, FailedSafetyBackupAndNoExtractsNothing)
{
    ScriptedInteraction s;
    ProcessoBackup p(BancoAno(), momento);
    ASSERT_TRUE(p.criarBackup());
    BancoAno().execute("insert into DADOS (ID, TXT) values (4, 'depois')");
    // Something in the way of the temporary copy: the safety backup fails.
    QDir().mkpath(ctx().PastaExercicio + "Temp/DBKVEL.FDB");
    ASSERT_TRUE(p.escolherOpcao(1));
    s.clear();
    s.yes().no();
    EXPECT_FALSE(p.restaurar(p.arquivos().front()));
    EXPECT_EQ(s.messages(), (QStringList{kMsgAvisoRestauracao, kMsgFalhaBackupAutomatico}));
    EXPECT_EQ(s.questions(), (QStringList{kMsgConfirmaRestauracao, kMsgIniciarProcedimento}));
    EXPECT_EQ(contar(BancoAno(), "DADOS"), 4);

    // Going on without it restores.
    s.clear();
    s.yes().yes();
    EXPECT_TRUE(p.restaurar(p.arquivos().front()));
    EXPECT_EQ(contar(BancoAno(), "DADOS"), 3);
}

TEST_F(BackupTeste, TwoWorkstationsCannotBothStartTheServerScript)
{
    ctx().TerminalService = true;
    db::Database outra;
    outra.connect(ctx().CaminhoBancoExercicio);
    // While the first workstation waits for its script, the second one asks.
    ResultadoBackup daOutra = ResultadoBackup::Realizado;
    int iniciosOutra = 0;
    AmbienteBackup amb = servidorMudo();
    amb.esperar = [&](int) {
        if (++esperas == 1) {
            AmbienteBackup segunda = servidorMudo();
            segunda.iniciarScript = [&](const QString&, const QStringList&) { return ++iniciosOutra > 0; };
            daOutra = RealizarBackup(outra, "/tmp/nada.zip", ctx().CaminhoBancoExercicio, segunda);
        }
    };
    EXPECT_EQ(RealizarBackup(BancoAno(), pasta.path() + "a.zip", ctx().CaminhoBancoExercicio, amb),
              ResultadoBackup::Falha);
    EXPECT_EQ(daOutra, ResultadoBackup::OutroEmAndamento);
    EXPECT_EQ(inicios, 1);
    EXPECT_EQ(iniciosOutra, 0);
    EXPECT_EQ(BancoAno().value("select SITUACAO_BK from TBNOTAS").asInt(), 0);
}

TEST_F(BackupTeste, DamagedArchivesAreRefusedAndTheCurrentYearKept)
{
    // Enough rows to fill many pages, so that damage lands in table data.
    BancoAno().atomically([](db::Transaction& t) {
        db::Query q(BancoAno(), &t);
        for (int i = 4; i <= 1500; ++i) {
            q.setSql("insert into DADOS (ID, TXT) values (:id, :txt)");
            q.bind("id", i).bind("txt", QString("linha %1").arg(i)).exec();
        }
    });
    ScriptedInteraction s;
    ProcessoBackup p(BancoAno(), momento);
    ASSERT_TRUE(p.criarBackup());
    const QString bom = pasta.path() + "bom/";
    ASSERT_TRUE(DescompactarArquivo(p.arquivoBackup(), bom));
    QFile original(bom + "DBKVEL.FDB");
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray bytes = original.readAll();
    original.close();

    QByteArray truncado = bytes.left(bytes.size() / 2);
    QByteArray estragado = bytes;
    std::mt19937 sorteio(7);
    const int pagina = 8192;
    for (int inicio = 4 * pagina; inicio + pagina <= estragado.size(); inicio += pagina)
        for (int i = 100; i < 2100; ++i)
            estragado[inicio + i] = static_cast<char>(sorteio() & 0xff);
    for (const auto& [nome, conteudo] :
         {std::pair{QString("truncado.zip"), truncado}, std::pair{QString("estragado.zip"), estragado}}) {
        QFile f(bom + "DBKVEL.FDB");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(conteudo);
        f.close();
        ASSERT_TRUE(CompactarArquivo(bom + "DBKVEL.FDB", p.pasta() + nome));
    }

    // The current year differs from every archive.
    BancoAno().execute("update DADOS set TXT = 'mudada' where ID = 2");
    const int linhas = contar(BancoAno(), "DADOS");
    const QByteArray resumo = resumoBanco(BancoAno());
    ASSERT_TRUE(p.escolherOpcao(1));
    for (const QString nome : {"truncado.zip", "estragado.zip"}) {
        SCOPED_TRACE(nome.toStdString());
        s.clear();
        s.yes();
        EXPECT_FALSE(p.restaurar(nome));
        ASSERT_FALSE(s.messages().isEmpty());
        EXPECT_EQ(s.messages().last(), kMsgErroRestauracao + "\r" + kMsgBackupDanificado.arg(nome));
        EXPECT_EQ(s.shown().back().icon, MsgIcon::Error);
        // This process never read the file: it is still here, on the same year.
        ASSERT_TRUE(BancoAno().connected());
        EXPECT_EQ(contar(BancoAno(), "DADOS"), linhas);
        EXPECT_EQ(resumoBanco(BancoAno()), resumo);
        EXPECT_FALSE(QFile::exists(ctx().PastaExercicio + "DBKVEL.FDB.restaurando"));
        EXPECT_FALSE(QFile::exists(ctx().PastaExercicio + "DBKVEL.FDB.anterior"));
    }

    // A check that cannot run keeps the current year too, and says why.
    const QString escolhido = QFileInfo(p.arquivoBackup()).fileName();
    AmbienteBackup semConferencia;
    semConferencia.programaConferencia = pasta.path() + "nao-existe";
    ProcessoBackup q(BancoAno(), momento, semConferencia);
    ASSERT_TRUE(q.escolherOpcao(1));
    s.clear();
    s.yes();
    EXPECT_FALSE(q.restaurar(escolhido));
    EXPECT_TRUE(s.messages().last().startsWith(kMsgErroRestauracao + "\rO arquivo de backup " + escolhido +
                                               " não pôde ser conferido"))
        << s.messages().last().toStdString();
    EXPECT_EQ(resumoBanco(BancoAno()), resumo);

    // The sound archive still restores.
    s.clear();
    s.yes();
    EXPECT_TRUE(p.restaurar(escolhido)) << s.messages().join("|").toStdString();
    EXPECT_EQ(BancoAno().value("select TXT from DADOS where ID = 2").asString(), "linha 2");
}

TEST_F(BackupTeste, AStopAfterAnyStepLeavesTheUnitWithTheOldOrTheNewDatabase)
{
    ScriptedInteraction s;
    ProcessoBackup p(BancoAno(), momento);
    ASSERT_TRUE(p.criarBackup());
    const QString escolhido = QFileInfo(p.arquivoBackup()).fileName();
    ASSERT_TRUE(p.escolherOpcao(1));
    UnidadeTrabalho u;
    u.id = 1;
    u.codigo = "01";
    u.caminho = pasta.path() + "VUSK01/";
    const QString arquivo = ctx().PastaExercicio + "DBKVEL.FDB";

    using P = PassoRestauracao;
    for (P parada :
         {P::Extraido, P::Conferido, P::Desconectado, P::AnteriorGuardado, P::Trocado, P::Reconectado, P::Concluida}) {
        SCOPED_TRACE(static_cast<int>(parada));
        // The old database has a fourth row; the archive's has three.
        BancoAno().execute("insert into DADOS (ID, TXT) values (4, 'depois')");
        AmbienteBackup amb;
        amb.aposPasso = [&](P passo) {
            if (passo == parada)
                throw Parada{};
        };
        ProcessoBackup q(BancoAno(), momento, amb);
        ASSERT_TRUE(q.escolherOpcao(1));
        s.clear();
        s.yes();
        EXPECT_THROW(q.restaurar(escolhido), Parada);

        // The next start opens the unit.
        BancoAno().disconnect();
        s.clear();
        AbrirBancoUnidade(u, "2021", false);
        EXPECT_TRUE(s.messages().isEmpty()) << s.messages().join("|").toStdString();
        EXPECT_EQ(contar(BancoAno(), "DADOS"), parada < P::Trocado ? 4 : 3);
        // What the stopped restore left beside the database went with the opening.
        EXPECT_FALSE(QFile::exists(arquivo + ".anterior"));
        EXPECT_FALSE(QFile::exists(arquivo + ".restaurando"));
        BancoAno().execute("delete from DADOS where ID = 4");
    }

    // A year folder as the earlier restore left it when stopped between its
    // two renames: the old file under its second name, no DBKVEL.FDB.
    BancoAno().execute("insert into DADOS (ID, TXT) values (4, 'depois')");
    BancoAno().disconnect();
    ASSERT_TRUE(QFile::rename(arquivo, arquivo + ".anterior"));
    pasta.write("VUSK01/2021/DBKVEL.FDB.restaurando", "meia copia");
    s.clear();
    AbrirBancoUnidade(u, "2021", false);
    EXPECT_EQ(s.messages(), QStringList{kMsgBancoRecolocado.arg(QDir::toNativeSeparators(arquivo))});
    EXPECT_EQ(s.shown().front().icon, MsgIcon::Warning);
    EXPECT_EQ(contar(BancoAno(), "DADOS"), 4);
    EXPECT_FALSE(QFile::exists(arquivo + ".anterior"));
    EXPECT_FALSE(QFile::exists(arquivo + ".restaurando"));
}

// A year whose last use ended abruptly (its in-use mark still there) is
// checked in a process of its own before it opens: a damaged one is refused
// as a file that does not open, and this process goes on.
TEST_F(BackupTeste, AYearLeftOpenByAStoppedProgramIsCheckedBeforeItOpens)
{
    BancoAno().atomically([](db::Transaction& t) {
        db::Query q(BancoAno(), &t);
        for (int i = 4; i <= 1500; ++i) {
            q.setSql("insert into DADOS (ID, TXT) values (:id, :txt)");
            q.bind("id", i).bind("txt", QString("linha %1").arg(i)).exec();
        }
    });
    BancoAno().disconnect();
    ScriptedInteraction s;
    UnidadeTrabalho u;
    u.id = 1;
    u.codigo = "01";
    u.caminho = pasta.path() + "VUSK01/";
    const QString arquivo = ctx().PastaExercicio + "DBKVEL.FDB";
    const QString marca = MarcaBancoEmUso(arquivo);

    // Open, the mark is there; a clean close takes it away.
    AbrirBancoUnidade(u, "2021", false);
    EXPECT_TRUE(QFile::exists(marca));
    FecharBancoUnidade();
    EXPECT_FALSE(QFile::exists(marca));

    // Left marked by a stop, but sound: checked, and it opens.
    pasta.write("VUSK01/2021/DBKVEL.FDB.em-uso", "");
    AbrirBancoUnidade(u, "2021", false);
    EXPECT_TRUE(s.messages().isEmpty()) << s.messages().join("|").toStdString();
    EXPECT_EQ(contar(BancoAno(), "DADOS"), 1500);
    FecharBancoUnidade();

    // Left marked and damaged: refused before this process reads it.
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    QByteArray bytes = f.readAll();
    std::mt19937 sorteio(11);
    const int pagina = 8192;
    for (int inicio = 4 * pagina; inicio + pagina <= bytes.size(); inicio += pagina)
        for (int i = 100; i < 2100; ++i)
            bytes[inicio + i] = static_cast<char>(sorteio() & 0xff);
    f.seek(0);
    f.write(bytes);
    f.close();
    pasta.write("VUSK01/2021/DBKVEL.FDB.em-uso", "");
    EXPECT_THROW(AbrirBancoUnidade(u, "2021", false), db::DbError);
    EXPECT_FALSE(BancoAno().connected());
    // Still here, and another year still opens.
    criarBancoAnoPequeno(BancoAno(), pasta.path() + "outro.fdb", 3);
    EXPECT_EQ(contar(BancoAno(), "DADOS"), 3);
}

// SIGTERM (a session logging out, a service stopping) ends the program as
// closing its main window does: the event loop and a dialog's loop over it
// end, a loop the closing code opens ends at once, and the session's end
// closes the databases and takes the year's in-use mark away.
TEST_F(BackupTeste, ASigtermEndsTheProgramAsClosingItsMainWindowDoes)
{
    // The process's application when an earlier test of the process made
    // one (a second at once would take its place), else this test's own.
    int argc = 1;
    char arg0[] = "t";
    char* argv[] = {arg0};
    std::optional<QCoreApplication> propria;
    if (!QCoreApplication::instance())
        propria.emplace(argc, argv);
    QObject guarda; // what the guard below lives on: gone with this test
    BancoAno().disconnect();
    acesso();
    UnidadeTrabalho u;
    u.id = 1;
    u.codigo = "01";
    u.caminho = pasta.path() + "VUSK01/";
    AbrirBancoUnidade(u, "2021", false);
    const QString marca = MarcaBancoEmUso(ctx().PastaExercicio + "DBKVEL.FDB");
    ASSERT_TRUE(QFile::exists(marca));

    bool dialogoTerminou = false, seguinteTerminou = false;
    {
        TerminoPorSinal termino;
        FimDeSessao fim;
        QTimer::singleShot(0, [&] {
            QTimer::singleShot(0, [] { ::raise(SIGTERM); });
            QEventLoop dialogo;
            dialogo.exec();
            dialogoTerminou = true;
            QEventLoop seguinte;
            seguinte.exec();
            seguinteTerminou = true;
        });
        // Tied to this test, so the guard never fires in a later test of the
        // same process.
        QTimer::singleShot(30000, &guarda, [&] {
            ADD_FAILURE() << "the signal ended no loop";
            QCoreApplication::exit(1);
        });
        EXPECT_EQ(QCoreApplication::exec(), 0);
        EXPECT_TRUE(termino.recebido());
        EXPECT_TRUE(dialogoTerminou);
        EXPECT_TRUE(seguinteTerminou);
    }
    EXPECT_FALSE(QFile::exists(marca));
    EXPECT_FALSE(BancoAno().connected());
    EXPECT_FALSE(BancoAcesso().connected());
}

TEST_F(BackupTeste, TheListOffersOnlyCompleteArchivesAndOldTemporaryFilesGo)
{
    ScriptedInteraction s;
    ProcessoBackup p(BancoAno(), momento);
    QDir().mkpath(p.pasta());
    // What the zip library leaves when a backup is killed while writing, an
    // hour ago and just now (maybe another workstation's backup at work).
    const QString velho = p.pasta() + "VUSK01-2021-Gerado_no_Dia_01.03.2021_as_10.00.00.zip.Ab3xYz";
    const QString recente = p.pasta() + "VUSK01-2021-Gerado_no_Dia_05.03.2021_as_14.00.00.zip.Qw12Er";
    for (const QString& t : {velho, recente}) {
        QFile f(t);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("metade de um zip");
        f.flush();
        if (t == velho)
            ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    }
    EXPECT_TRUE(p.arquivos().isEmpty());

    ASSERT_TRUE(p.criarBackup());
    EXPECT_FALSE(QFile::exists(velho));
    EXPECT_TRUE(QFile::exists(recente));
    EXPECT_EQ(p.arquivos(), QStringList{QFileInfo(p.arquivoBackup()).fileName()});
    ASSERT_TRUE(p.escolherOpcao(1));
    s.clear();
    s.yes();
    EXPECT_FALSE(p.restaurar(QFileInfo(recente).fileName()));
    EXPECT_EQ(s.messages().last(), kMsgEscolhaArquivo);
}

// The files of the year's data are their owner's alone, or also their
// group's when the folder they go into is shared with the group (the group
// may write in it): the archive of a backup, the safety archive, and the
// database a restore puts in place (which the group's members open too).
TEST_F(BackupTeste, BackupsAndTheRestoredDatabaseAreForTheOwnerOrTheSharingGroupOnly)
{
    struct Caso {
        unsigned pasta, arquivo, banco;
    };
    int segundo = 0;
    for (const Caso& c : {Caso{0755, 0600, 0600}, Caso{02770, 0640, 0660}}) {
        SCOPED_TRACE(c.pasta);
        ScriptedInteraction s;
        ProcessoBackup p(BancoAno(), momento.addSecs(++segundo));
        ASSERT_TRUE(QDir().mkpath(p.pasta()));
        for (const QString& pasta : {p.pasta(), ctx().PastaExercicio})
            ASSERT_EQ(::chmod(QFile::encodeName(pasta).constData(), c.pasta), 0);
        ASSERT_TRUE(p.criarBackup());
        EXPECT_EQ(modo(p.arquivoBackup()), c.arquivo);

        ASSERT_TRUE(p.escolherOpcao(1));
        s.yes();
        ASSERT_TRUE(p.restaurar(QFileInfo(p.arquivoBackup()).fileName())) << s.messages().join("|").toStdString();
        EXPECT_EQ(modo(p.arquivoBackup() + kSufixoBackupRestauracao), c.arquivo);
        EXPECT_EQ(modo(ctx().PastaExercicio + "DBKVEL.FDB"), c.banco);
    }
}

// A restore that the disk cannot hold is refused before anything is made,
// naming the space it needs: the safety archive and the copy it is made
// from, or the extracted database, whichever is larger.
TEST_F(BackupTeste, ARestoreWithoutRoomOnTheDiskIsRefusedBeforeAnythingIsMade)
{
    ScriptedInteraction s;
    ProcessoBackup feito(BancoAno(), momento);
    ASSERT_TRUE(feito.criarBackup());
    const QString escolhido = QFileInfo(feito.arquivoBackup()).fileName();
    BancoAno().execute("insert into DADOS (ID, TXT) values (4, 'depois')");
    const qint64 banco = QFileInfo(ctx().PastaExercicio + "DBKVEL.FDB").size();
    const qint64 mb = 1024 * 1024;
    const qint64 necessario = 2 * banco; // the archive's database is no larger than the current one

    for (const qint64 livre : {necessario - 1, necessario}) {
        SCOPED_TRACE(livre);
        AmbienteBackup amb;
        QStringList perguntadas;
        amb.espacoLivre = [&](const QString& pasta) {
            perguntadas << pasta;
            return livre;
        };
        ProcessoBackup p(BancoAno(), momento.addSecs(1), amb);
        ASSERT_TRUE(p.escolherOpcao(1));
        s.clear();
        s.yes();
        const bool restaurou = p.restaurar(escolhido);
        EXPECT_EQ(restaurou, livre >= necessario);
        EXPECT_EQ(perguntadas, QStringList{ctx().PastaExercicio});
        if (!restaurou) {
            EXPECT_EQ(s.messages().last(), kMsgEspacoRestauracao.arg((necessario + mb - 1) / mb)
                                               .arg(QDir::toNativeSeparators(ctx().PastaExercicio))
                                               .arg(livre / mb));
            EXPECT_EQ(s.shown().back().icon, MsgIcon::Error);
            EXPECT_FALSE(QFile::exists(p.arquivoBackup() + kSufixoBackupRestauracao));
            EXPECT_EQ(contar(BancoAno(), "DADOS"), 4);
        } else {
            EXPECT_EQ(contar(BancoAno(), "DADOS"), 3);
        }
    }
}

namespace {

// The rows of DADOS in the database an archive holds (extracted into a folder
// of its own).
int linhasNoArquivo(const QString& arquivo, const QString& pasta)
{
    QDir(pasta).removeRecursively();
    if (!DescompactarArquivo(arquivo, pasta))
        return -1;
    db::Database b;
    b.connect(pasta + "DBKVEL.FDB");
    const int n = contar(b, "DADOS");
    b.disconnect();
    return n;
}

} // namespace

TEST_F(BackupTeste, TwoBackupsAndTwoRestoresInOneWindowKeepEveryArchiveAndTheFirstSafetyGivesTheYearBack)
{
    ScriptedInteraction s;
    ProcessoBackup p(BancoAno(), momento);
    // Two "Criar Backup" within the window's second: two archives.
    ASSERT_TRUE(p.criarBackup());
    const QString primeiro = p.ultimoBackup();
    BancoAno().execute("insert into DADOS (ID, TXT) values (4, 'quarta')");
    ASSERT_TRUE(p.criarBackup());
    const QString segundo = p.ultimoBackup();
    EXPECT_EQ(primeiro, p.arquivoBackup());
    EXPECT_EQ(QFileInfo(segundo).fileName(), "VUSK01-2021-Gerado_no_Dia_05.03.2021_as_14.07.09_2.zip");
    EXPECT_EQ(linhasNoArquivo(primeiro, pasta.path() + "x1/"), 3);
    EXPECT_EQ(linhasNoArquivo(segundo, pasta.path() + "x2/"), 4);

    // The year as it really is, then a wrong restore and a second one.
    BancoAno().execute("insert into DADOS (ID, TXT) values (5, 'quinta')");
    ASSERT_TRUE(p.escolherOpcao(1));
    s.clear();
    s.yes();
    ASSERT_TRUE(p.restaurar(QFileInfo(primeiro).fileName())) << s.messages().join("|").toStdString();
    const QString seguranca1 = p.ultimaSeguranca();
    EXPECT_EQ(contar(BancoAno(), "DADOS"), 3);
    s.clear();
    s.yes();
    ASSERT_TRUE(p.restaurar(QFileInfo(segundo).fileName())) << s.messages().join("|").toStdString();
    const QString seguranca2 = p.ultimaSeguranca();
    EXPECT_NE(seguranca1, seguranca2);
    EXPECT_EQ(contar(BancoAno(), "DADOS"), 4);
    EXPECT_EQ(linhasNoArquivo(seguranca1, pasta.path() + "s1/"), 5);
    EXPECT_EQ(linhasNoArquivo(seguranca2, pasta.path() + "s2/"), 3);
    EXPECT_TRUE(p.arquivos().contains(QFileInfo(seguranca1).fileName()));
    EXPECT_TRUE(p.arquivos().contains(QFileInfo(seguranca2).fileName()));

    // Undoing the wrong restore: the first safety archive gives the real year
    // back, and is still there afterwards.
    s.clear();
    s.yes();
    ASSERT_TRUE(p.restaurar(QFileInfo(seguranca1).fileName())) << s.messages().join("|").toStdString();
    EXPECT_EQ(contar(BancoAno(), "DADOS"), 5);
    EXPECT_EQ(BancoAno().value("select TXT from DADOS where ID = 5").asString(), "quinta");
    EXPECT_EQ(linhasNoArquivo(seguranca1, pasta.path() + "s1b/"), 5);
    EXPECT_EQ(linhasNoArquivo(p.ultimaSeguranca(), pasta.path() + "s3/"), 4);
}

TEST_F(BackupTeste, AnArchiveOfAnotherExerciseOrUnitIsAskedAboutAndNoChangesNothing)
{
    ScriptedInteraction s;
    // A backup of the 2021 year; the session then moves to 2022.
    ASSERT_TRUE(ProcessoBackup(BancoAno(), momento).criarBackup());
    const QString de2021 = "VUSK01-2021-Gerado_no_Dia_05.03.2021_as_14.07.09.zip";
    ctx().CompetenciaAtual = "012022";
    BancoAno().execute("update TBNOTAS set AA = '2022'");
    BancoAno().execute("insert into DADOS (ID, TXT) values (4, 'de 2022')");
    ProcessoBackup p(BancoAno(), QDateTime(QDate(2022, 1, 10), QTime(9, 0, 0)));
    ASSERT_TRUE(QFile::copy(p.pasta() + de2021, p.pasta() + "VUSK02-2022-Gerado_no_Dia_01.01.2022_as_10.00.00.zip"));
    ASSERT_TRUE(p.escolherOpcao(1));

    struct Caso {
        QString arquivo, unidade, ano;
    };
    for (const Caso& c :
         {Caso{de2021, "01", "2021"}, Caso{"VUSK02-2022-Gerado_no_Dia_01.01.2022_as_10.00.00.zip", "02", "2022"}}) {
        SCOPED_TRACE(c.arquivo.toStdString());
        const QStringList antes = p.arquivos();
        s.clear();
        s.yes().no();
        EXPECT_FALSE(p.restaurar(c.arquivo));
        ASSERT_EQ(s.questions().size(), 2);
        EXPECT_EQ(s.questions().last(), kMsgBackupOutroExercicio.arg(c.arquivo, c.unidade, c.ano, "01", "2022"));
        EXPECT_TRUE(s.shown().back().defaultNo);
        // Nothing made, nothing replaced.
        EXPECT_EQ(p.arquivos(), antes);
        EXPECT_TRUE(BancoAno().connected());
        EXPECT_EQ(contar(BancoAno(), "DADOS"), 4);
    }

    // Asked, and answered yes: the operator's decision.
    s.clear();
    s.yes().yes();
    ASSERT_TRUE(p.restaurar(de2021)) << s.messages().join("|").toStdString();
    EXPECT_EQ(contar(BancoAno(), "DADOS"), 3);
    // An archive of the session's own unit and year asks nothing more.
    s.clear();
    s.yes();
    ASSERT_TRUE(p.restaurar(QFileInfo(p.ultimaSeguranca()).fileName()));
    EXPECT_EQ(s.questions().size(), 1);
    EXPECT_EQ(contar(BancoAno(), "DADOS"), 4);
}

// Once another exercise's archive is in place, the next restore's safety
// archive holds that exercise and is named for it: restoring it later into
// the session's exercise is asked about, and No changes nothing.
TEST_F(BackupTeste, TheSafetyArchiveIsNamedForTheExerciseItHolds)
{
    ScriptedInteraction s;
    ProcessoBackup de2021(BancoAno(), momento);
    ASSERT_TRUE(de2021.criarBackup());
    const QString arquivo2021 = QFileInfo(de2021.arquivoBackup()).fileName();
    // The session's 2022, with a row of its own.
    ctx().CompetenciaAtual = "012022";
    BancoAno().execute("update TBNOTAS set AA = '2022'");
    BancoAno().execute("insert into DADOS (ID, TXT) values (4, 'de 2022')");
    ProcessoBackup p(BancoAno(), QDateTime(QDate(2022, 1, 10), QTime(9, 0, 0)));
    ASSERT_TRUE(p.escolherOpcao(1));

    // 2021 restored twice, each asked about: the first safety archive holds
    // 2022, the second the 2021 put in place by the first restore.
    s.yes().yes();
    ASSERT_TRUE(p.restaurar(arquivo2021)) << s.messages().join("|").toStdString();
    const QString seguranca2022 = QFileInfo(p.ultimaSeguranca()).fileName();
    s.clear();
    s.yes().yes();
    ASSERT_TRUE(p.restaurar(arquivo2021)) << s.messages().join("|").toStdString();
    const QString seguranca2021 = QFileInfo(p.ultimaSeguranca()).fileName();
    EXPECT_EQ(seguranca2022, "VUSK01-2022-Gerado_no_Dia_10.01.2022_as_09.00.00.zip" + kSufixoBackupRestauracao);
    EXPECT_EQ(seguranca2021, "VUSK01-2021-Gerado_no_Dia_10.01.2022_as_09.00.00.zip" + kSufixoBackupRestauracao);
    EXPECT_EQ(linhasNoArquivo(p.pasta() + seguranca2021, pasta.path() + "s2021/"), 3);

    // The 2021 safety archive into the 2022 session: asked, No keeps the year.
    BancoAno().execute("update TBNOTAS set AA = '2022'");
    BancoAno().execute("insert into DADOS (ID, TXT) values (4, 'de 2022 outra vez')");
    s.clear();
    s.yes().no();
    EXPECT_FALSE(p.restaurar(seguranca2021));
    ASSERT_EQ(s.questions().size(), 2);
    EXPECT_EQ(s.questions().last(), kMsgBackupOutroExercicio.arg(seguranca2021, "01", "2021", "01", "2022"));
    EXPECT_EQ(contar(BancoAno(), "DADOS"), 4);
    // The 2022 one gives the session's year back, asking nothing more.
    s.clear();
    s.yes();
    ASSERT_TRUE(p.restaurar(seguranca2022)) << s.messages().join("|").toStdString();
    EXPECT_EQ(s.questions().size(), 1);
    EXPECT_EQ(BancoAno().value("select TXT from DADOS where ID = 4").asString(), "de 2022");
}
