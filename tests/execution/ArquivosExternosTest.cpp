// The outside-files tab on the 2021 fixture: the output folder, the MSC kind
// in December, the rebuild question under the journal lock (taken by one
// workstation only, always given back), and the files the writers receive.
#include "MovimentosTeste.h"

#include "execution/ArquivosExternos.h"
#include "execution/TravaPlanoContas.h"

#include "ScriptedInteraction.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <sys/stat.h>
#include <thread>

namespace tavrin::test {

namespace {

// Runs the MSC, LabPI and XBRL outputs with writers replaced by lambdas that record what they were
// given. The fixture starts each test in December 2021 with the journal lock free. A test queues
// answers in ScriptedInteraction, runs a generator and compares the messages, the files, the lock
// flag and the recorded calls. The writers sit in an object shared beyond the fixture, so SetUp
// fills it and TearDown empties it again.
class Externos : public ExecucaoTeste {
protected:
    void SetUp() override
    {
        ExecucaoTeste::SetUp();
        ctx().CompetenciaAtual = QStringLiteral("122021");
        // The lock tests read 'N' as given back, so the flag must be 'N' before anything runs.
        banco().execute(QStringLiteral("update TBNOTAS set PCONTAS_TRAVADO = 'N'"));
        EscritoresContabeis& e = escritoresContabeis();
        // Records file name, codes and kind joined by bars, before the file is opened, so a call
        // is noted even when opening fails. The folder is left out of the record.
        e.GerarMSCCsv = [this](const QString& arquivo, const QString& codigos, const QString& tipo) {
            escritos << QFileInfo(arquivo).fileName() + "|" + codigos + "|" + tipo;
            QFile f(arquivo);
            // With vazia set, only the two heading lines are written and the result is still true.
            // A refusal then has to come from the generator looking at the content, not from the
            // writer's answer.
            return f.open(QIODevice::WriteOnly) && f.write(vazia ? "MSC\nCONTA\n" : "MSC\nCONTA\n111110100;1\n") > 0;
        };
        // Leaves a file of zero bytes and reports success, which is enough for LabPI: unlike the
        // MSC, its content is not judged.
        e.GerarArquivoLabPI = [this](const QString& arquivo) {
            escritos << QFileInfo(arquivo).fileName();
            QFile f(arquivo);
            return f.open(QIODevice::WriteOnly);
        };
        e.ValidarInformacoesComplementaresMSC = [] { return true; };
        // The flag is read from inside the rebuild because the lock is given back before
        // gerarMscCsv returns, so a later read could not show it held. The null string means there
        // is no notice to show.
        e.GerarLancamentosContabeis = [this] {
            travaDuranteRebuild = trava();
            ++rebuilds;
            return QString();
        };
    }
    // The lambdas capture this, so they are dropped before the fixture goes away. Assigning a
    // fresh object also clears the members that only one test sets, such as
    // GerarLancamentosContabeisMSC.
    void TearDown() override { escritoresContabeis() = {}; }

    // The context is asked for on each call, so a test sets ctx() before it calls this.
    ArquivosExternos arquivos(const QString& caminho) { return {banco(), ContextoRotinas::atual(), caminho}; }
    static QString trava() { return banco().value("select PCONTAS_TRAVADO from TBNOTAS").asString(); }

    QTemporaryDir saida;
    QStringList escritos;
    QString travaDuranteRebuild;
    int rebuilds = 0;
    bool vazia = false; // the MSC writer finds no account line
};

TEST_F(Externos, AnMscWithoutAccountLinesIsNoFileAndNoSuccess)
{
    // Outside December there is no kind question, so the single "n" answers the rebuild question.
    ctx().CompetenciaAtual = QStringLiteral("032021");
    vazia = true;
    ScriptedInteraction ui;
    ui.type("n");
    EXPECT_FALSE(arquivos(saida.path()).gerarMscCsv());
    EXPECT_EQ(ui.messages(), (QStringList{kMsgMscAgregada, QStringLiteral("Não há movimento para a MSC de 03/2021.")}));
    // The writer did put two lines somewhere, so this shows that a file with headings only is not
    // left in the output folder.
    EXPECT_FALSE(QFile::exists(saida.path() + "/SiconfiMSC_032021.csv"));
}

TEST_F(Externos, DecemberClosingMscGoesStraightIntoTheConfiguredFolder)
{
    ScriptedInteraction ui;
    // "3" is neither of the two choices, so the question is put again, which is why it appears
    // twice in the prompts. "2" then picks the closing MSC and "n" declines the rebuild.
    ui.type("3").type("2").type("n");
    ASSERT_TRUE(arquivos(saida.path() + "/").gerarMscCsv());
    EXPECT_EQ(ui.prompts(), (QStringList{"Informe o tipo da MSC a ser gerada:\r1 - Mensal (122021)\r2 - Encerramento "
                                         "(Balanço)",
                                         "Informe o tipo da MSC a ser gerada:\r1 - Mensal (122021)\r2 - Encerramento "
                                         "(Balanço)",
                                         kPerguntaAtualizarLancamentos}));
    EXPECT_EQ(ui.messages(), (QStringList{kMsgMscAgregada, kMsgMscConcluida}));
    EXPECT_EQ(escritos, QStringList{"SiconfiMSC_Encerramento_122021.csv|" + kCodigosPoderesMsc + "|2"});
    EXPECT_TRUE(QFile::exists(saida.path() + "/SiconfiMSC_Encerramento_122021.csv"));
    EXPECT_EQ(rebuilds, 0); // "n" counts as "N"

    // Another month: no kind question, the monthly name.
    ctx().CompetenciaAtual = QStringLiteral("052021");
    ui.clear();
    ui.type("N");
    ASSERT_TRUE(arquivos(saida.path()).gerarMscCsv());
    // escritos keeps the entries of the first run too, hence last(). Nothing follows the second
    // bar because the kind is empty when it was not asked.
    EXPECT_EQ(escritos.last(), "SiconfiMSC_052021.csv|" + kCodigosPoderesMsc + "|");
}

TEST_F(Externos, RebuildRunsUnderTheLockOrIsRefusedWhileAnotherHoldsIt)
{
    ScriptedInteraction ui;
    // The month is December again, so "1" answers the kind question before "s" accepts the
    // rebuild. Lower case is accepted here as well.
    ui.type("1").type("s");
    ASSERT_TRUE(arquivos(saida.path()).gerarMscCsv());
    EXPECT_EQ(rebuilds, 1);
    EXPECT_EQ(travaDuranteRebuild, "S");
    EXPECT_EQ(trava(), "N");

    // Held by another workstation: the refusal, and the MSC is still
    // written, saying it comes from the journal as it was.
    banco().execute(QStringLiteral("update TBNOTAS set PCONTAS_TRAVADO = 'S'"));
    ui.clear();
    ui.type("1").type("S");
    ASSERT_TRUE(arquivos(saida.path()).gerarMscCsv());
    EXPECT_EQ(ui.messages(), (QStringList{kMsgMscAgregada, kMsgSemPermissaoLancamentos,
                                          kMsgMscConcluida + u'\r' + kMsgMscDiarioAnterior}));
    // Still 1 from the first run: the refused rebuild never reached the writer.
    EXPECT_EQ(rebuilds, 1);
    EXPECT_EQ(trava(), "S"); // not ours to give back

    // A rebuild that fails still gives the lock back.
    banco().execute(QStringLiteral("update TBNOTAS set PCONTAS_TRAVADO = 'N'"));
    // This failure is an exception, not a returned text, so the lock has to be released while the
    // exception passes through gerarMscCsv to the caller.
    escritoresContabeis().GerarLancamentosContabeis = []() -> QString { throw std::runtime_error("falhou"); };
    ui.clear();
    ui.type("1").type("S");
    EXPECT_THROW(arquivos(saida.path()).gerarMscCsv(), std::runtime_error);
    EXPECT_EQ(trava(), "N");
}

// The MSC pages' own rebuild, when there is one, is the one they run, under
// the same lock, before the validation; the journal window's stays unused.
TEST_F(Externos, TheMscPagesRunTheirOwnRebuildBeforeTheValidation)
{
    QStringList passos;
    int daPagina = 0;
    EscritoresContabeis& e = escritoresContabeis();
    // Filling this member is what switches the choice. The fixture leaves it empty, so the other
    // tests go through GerarLancamentosContabeis.
    e.GerarLancamentosContabeisMSC = [&] {
        travaDuranteRebuild = trava();
        ++daPagina;
        passos << "reconstrução";
        return QString();
    };
    e.ValidarInformacoesComplementaresMSC = [&] {
        passos << "validação";
        return true;
    };
    ScriptedInteraction ui;
    ui.type("1").type("S");
    ASSERT_TRUE(arquivos(saida.path()).gerarMscCsv());
    EXPECT_EQ(daPagina, 1);
    EXPECT_EQ(rebuilds, 0);
    EXPECT_EQ(travaDuranteRebuild, "S");
    EXPECT_EQ(trava(), "N");
    // The order matters: validating first would judge the journal as it stood before the rebuild.
    EXPECT_EQ(passos, (QStringList{"reconstrução", "validação"}));
}

// A rebuild that writes nothing: its failures, then the file of the journal
// as it was, said so under the success. A rebuild written, or none asked,
// leaves the success alone.
TEST_F(Externos, AfterARefusedRebuildTheMscSaysItComesFromTheJournalAsItWas)
{
    const QString falha = QStringLiteral("O Sistema encontrou erros na geração dos seguintes Lançamentos Contábeis:\r"
                                         "   * falha\r\rNenhum lançamento foi gravado.");
    // The lambda below holds this by reference, so assigning a new text later changes its answer
    // without installing it again.
    QString resposta = falha;
    EscritoresContabeis& e = escritoresContabeis();
    e.GerarLancamentosContabeis = [&] {
        ++rebuilds;
        return resposta;
    };
    // Decides whether a returned text is a refusal. Only falha counts as one here, so the notice
    // used further down gives false and the success message stays plain.
    e.GeracaoRecusada = [&](const QString& r) { return r == falha; };
    ctx().CompetenciaAtual = QStringLiteral("052021");
    ScriptedInteraction ui;
    ui.type("S");
    ASSERT_TRUE(arquivos(saida.path()).gerarMscCsv());
    EXPECT_EQ(rebuilds, 1);
    EXPECT_EQ(ui.messages(), (QStringList{kMsgMscAgregada, falha, kMsgMscConcluida + u'\r' + kMsgMscDiarioAnterior}));
    EXPECT_TRUE(QFile::exists(saida.path() + "/SiconfiMSC_052021.csv"));

    // Written, with a notice that is no failure; and not asked.
    resposta = QStringLiteral("Receitas sem lançamento de banco e VPA:\r1112500100 - 10,00");
    // Only the last message is compared, because the "S" round has a notice text that may be shown
    // before the success.
    for (const char* pedido : {"S", "N"}) {
        ui.clear();
        ui.type(QString::fromLatin1(pedido));
        ASSERT_TRUE(arquivos(saida.path()).gerarMscCsv()) << pedido;
        EXPECT_EQ(ui.messages().last(), kMsgMscConcluida) << pedido;
    }
    // One from the refused run and one from the "S" round; "N" adds none.
    EXPECT_EQ(rebuilds, 2);
}

TEST_F(Externos, FailedValidationWritesNoMsc)
{
    escritoresContabeis().ValidarInformacoesComplementaresMSC = [] { return false; };
    ctx().CompetenciaAtual = QStringLiteral("052021");
    ScriptedInteraction ui;
    ui.type("N");
    EXPECT_FALSE(arquivos(saida.path()).gerarMscCsv());
    EXPECT_EQ(ui.messages(), (QStringList{kMsgMscAgregada, kMsgErroValidacaoMsc, kMsgErroMsc}));
    // Nor is the outside generator started on those columns.
    ui.clear();
    ui.type("N");
    EXPECT_FALSE(arquivos(saida.path()).gerarMscXbrl());
    // The CSV run above ends with kMsgErroMsc as well; the XBRL run stops at the validation
    // message.
    EXPECT_EQ(ui.messages(), (QStringList{kMsgMscAgregada, kMsgErroValidacaoMsc}));
    EXPECT_TRUE(escritos.isEmpty());
    EXPECT_TRUE(QDir(saida.path()).isEmpty());
}

TEST_F(Externos, TwoWorkstationsTakingTheLockAtOnce)
{
    // One round could pass by luck of timing, so the race is run five times.
    for (int rodada = 0; rodada < 5; ++rodada) {
        // Each thread gets a connection of its own, as two workstations would have.
        db::Database a, b;
        a.connect(caminhoBanco());
        b.connect(caminhoBanco());
        std::atomic<int> prontos{0};
        bool obtidaA = false, obtidaB = false;
        // Both threads raise prontos and spin until it reaches 2, so neither asks for the lock
        // before the other is running and the two requests fall close together.
        auto tomar = [&prontos](db::Database& d, bool& obtida) {
            ++prontos;
            while (prontos < 2) {}
            obtida = travarPlanoContas(d);
        };
        std::thread ta(tomar, std::ref(a), std::ref(obtidaA));
        std::thread tb(tomar, std::ref(b), std::ref(obtidaB));
        // The two results are plain bools, so they may be read only after both joins.
        ta.join();
        tb.join();
        // Exactly one must win: two winners and two losers both fail here.
        EXPECT_NE(obtidaA, obtidaB) << rodada;
        // Released through the winner's connection, which also leaves the flag at 'N' for the next
        // round.
        liberarPlanoContas(obtidaA ? a : b);
        EXPECT_EQ(trava(), "N");
    }
}

TEST_F(Externos, OutputFolderAndLabPI)
{
    // An empty path opens the folder dialog, which is cancelled; a path that does not exist is
    // refused at once, without a dialog.
    const struct {
        QString caminho;
        bool dialogo;
        QString mensagem;
    } casos[] = {
        {"", true, kMsgCaminhoInvalido},
        {"/nao/existe/pasta", false, kMsgLocalInvalido},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caminho.toStdString());
        ScriptedInteraction ui;
        ui.cancel();
        EXPECT_FALSE(arquivos(c.caminho).gerarLabPI());
        EXPECT_EQ(ui.messages(), QStringList{c.mensagem});
        // The queued cancel shows whether the dialog opened: 0 pending means it was used up, 1
        // means nothing asked for it.
        EXPECT_EQ(ui.pending(), c.dialogo ? 0u : 1u);
    }
    ScriptedInteraction ui;
    ui.type(saida.path());
    // The path is empty again, so the folder typed above is the dialog's answer.
    ASSERT_TRUE(arquivos({}).gerarLabPI());
    EXPECT_EQ(ui.messages(), QStringList{kMsgLabPIConcluida});
    EXPECT_TRUE(QFile::exists(saida.path() + "/LabPI_Contabil_122021.csv"));

    // No writer yet: a failure, never a success.
    escritoresContabeis().GerarArquivoLabPI = nullptr;
    ui.clear();
    EXPECT_FALSE(arquivos(saida.path()).gerarLabPI());
    EXPECT_EQ(ui.messages(), QStringList{kMsgErroLabPI});
}

TEST_F(Externos, TerminalServiceWritesInTheProfileAndMovesOnlyItsOwnFile)
{
    QTemporaryDir perfil;
    // It shares the .csv ending with the MSC, so moving files by pattern instead of by name would
    // carry it off too.
    QFile outro(perfil.path() + "/planilha.csv");
    ASSERT_TRUE(outro.open(QIODevice::WriteOnly));
    outro.close();
    ctx().TerminalService = true;
    ctx().CompetenciaAtual = QStringLiteral("052021");
    ArquivosExternos a = arquivos(saida.path());
    a.pastaPerfil = perfil.path();
    ScriptedInteraction ui;
    ui.type("N");
    const bool ok = a.gerarMscCsv();
    // Reset before the assertion, because a failed ASSERT_TRUE leaves the test at once and the
    // flag would stay on in the shared context.
    ctx().TerminalService = false;
    ASSERT_TRUE(ok);
    EXPECT_TRUE(QFile::exists(saida.path() + "/SiconfiMSC_052021.csv"));
    // Only the earlier file remains, so the MSC was moved out of the profile and not copied.
    EXPECT_EQ(QDir(perfil.path()).entryList(QDir::Files), QStringList{"planilha.csv"});
    EXPECT_EQ(ui.messages(), (QStringList{kMsgMscAgregada, kMsgMscConcluida}));
}

TEST_F(Externos, XbrlPasswordGoesToTheGeneratorsEnvironmentNeverItsCommandLine)
{
    // A stand-in generator that records its arguments and environment.
    const QString gerador = pasta_->write("XBRL_Siconfi/GeradorXBRLSiconf/GeradorXBRLSiconf.exe",
                                          "#!/bin/sh\n"
                                          "d=$(dirname \"$0\")\n"
                                          "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$d/argv.tmp\"\n"
                                          "env > \"$d/env.txt\"\n"
                                          "mv \"$d/argv.tmp\" \"$d/argv.txt\"\n");
    // Without the execute permission the script could not be started.
    QFile::setPermissions(gerador, QFile::permissions(gerador) | QFileDevice::ExeOwner);
    const QString pastaGerador = QFileInfo(gerador).path();
    const QString ini = pasta_->file("Config/tavrin.ini");
    const struct {
        const char* caso;
        QByteArray configuracao; // empty: no Config/tavrin.ini
        QString usuario, senha;  // what the generator gets; empty: not started
    } casos[] = {
        // A fresh installation: the database administrator of the system.
        {"instalação nova", {}, "SYSDBA", "plovdinra"},
        {"administrador da instalação", "[Banco]\nUsuario=CONTADOR\nSenha=outra-senha\n", "CONTADOR", "outra-senha"},
        {"usuário do gerador", "[XBRL]\nUsuario=LEITOR_MSC\nSenha=s3gr3d0-xbrl\n", "LEITOR_MSC", "s3gr3d0-xbrl"},
        {"credencial apagada", "[XBRL]\nUsuario=\nSenha=\n", {}, {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        QFile::remove(ini);
        // Records of the previous case would end the wait below at once and be compared with the
        // wrong user.
        for (const char* f : {"/argv.txt", "/env.txt"})
            QFile::remove(pastaGerador + f);
        if (!c.configuracao.isEmpty()) {
            pasta_->write("Config/tavrin.ini", c.configuracao);
            // Opened to group and others on purpose, so that finding 0600 afterwards proves the
            // run narrowed it.
            QFile::setPermissions(ini, QFile::permissions(ini) | QFileDevice::ReadGroup | QFileDevice::ReadOther);
        }
        ScriptedInteraction ui;
        ui.type("N");
        const bool iniciado = arquivos(saida.path()).gerarMscXbrl();
        struct stat modo {};
        // The mode is taken before the file is removed. It is false in the first case, which has
        // no file, and the permission check is then skipped.
        const bool comArquivo = ::stat(QFile::encodeName(ini).constData(), &modo) == 0;
        QFile::remove(ini);
        if (c.senha.isEmpty()) {
            // No credential: the message, and nothing started.
            EXPECT_FALSE(iniciado);
            EXPECT_EQ(ui.messages(), (QStringList{kMsgMscAgregada, kMsgXbrlSemCredencial}));
            continue;
        }
        ASSERT_TRUE(iniciado);
        if (comArquivo)
            EXPECT_EQ(modo.st_mode & 0777, 0600u);

        QFile argv(pastaGerador + "/argv.txt");
        // The call can return before the script has finished, so its last file is polled for: 1200
        // waits of 50 ms make 60 seconds.
        for (int i = 0; i < 1200 && !argv.exists(); ++i) // up to a minute, for a loaded machine
            QThread::msleep(50);
        ASSERT_TRUE(argv.open(QIODevice::ReadOnly | QIODevice::Text));
        QStringList a = QString::fromUtf8(argv.readAll()).split('\n');
        // Each argument ends in a line break, so the split yields one empty piece too many: 12
        // pieces for 11 arguments. An empty argument in the middle keeps its place.
        a.removeLast();
        QFile env(pastaGerador + "/env.txt");
        ASSERT_TRUE(env.open(QIODevice::ReadOnly | QIODevice::Text));
        const QStringList ambiente = QString::fromUtf8(env.readAll()).split('\n');

        ASSERT_EQ(a.size(), 11) << a.join('|').toStdString();
        EXPECT_EQ(a.mid(0, 3), (QStringList{"--xbrl", c.usuario, ""}));
        EXPECT_EQ(a[3], ctx().CaminhoBancoExercicio);
        EXPECT_EQ(a[4], "3050");
        EXPECT_TRUE(a[5].endsWith("EX"));
        EXPECT_EQ(a.mid(6, 2), (QStringList{"122021", "msc"}));
        EXPECT_EQ(a[9], saida.path() + "/XBRLSiconfiMSC_122021");
        EXPECT_EQ(a[10], kCodigosPoderesMsc);
        // Looks inside every argument, so a password embedded in a longer one is caught as well.
        for (const QString& arg : a)
            EXPECT_FALSE(arg.contains(c.senha)) << arg.toStdString();
        EXPECT_TRUE(ambiente.contains(kVariavelSenhaXbrl + "=" + c.senha));
        EXPECT_TRUE(ambiente.contains(kVariavelUsuarioXbrl + "=" + c.usuario));
    }
}

} // namespace

} // namespace tavrin::test
