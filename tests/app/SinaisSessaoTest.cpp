// The program itself, offscreen, logged in on a generated year through its
// windows (tests/app/RoteiroSessao.cpp does the operator's part inside it),
// asked to end by SIGTERM or SIGINT while the main window is open: it ends
// through the end of main() with the code of a normal end, the year's in-use
// mark is gone, the year database passes the engine's check in a process of
// its own, and the next start takes the journal-rebuild lock. The same while
// the journal is being rebuilt from the windows: besides, the journal is the
// one before or the whole new one, never a part of it.
#include "AnosGeradosTeste.h"
#include "GeradorAno.h"
#include "ScriptedInteraction.h"
#include "TempProgramFolder.h"

#include "db/Database.h"
#include "execution/TravaPlanoContas.h"
#include "shell/Bancos.h"
#include "shell/ConferenciaBanco.h"
#include "shell/PrimeiraInstalacao.h"
#include "shell/Sessao.h"
#include "shell/TravasControle.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <csignal>
#include <cstdio>
#include <gtest/gtest.h>

namespace tavrin::test {

namespace {

const QString kCpf = QStringLiteral("52998224725");

// An installation over a generated small 2021, as the first start makes it;
// answers the year's file.
QString instalar(const TempProgramFolder& pasta)
{
    const QString arquivo = pasta.path() + QStringLiteral("Dados/01/2021/DBKVEL.FDB");
    EXPECT_TRUE(QDir().mkpath(pasta.path() + QStringLiteral("Dados/01/2021")));
    {
        db::Database banco;
        abrirAnoGerado(banco, arquivo, gerador::ParametrosGeracao::pequeno(7));
    }
    CriarInstalacao({QStringLiteral("Ana Lima"), kCpf, QStringLiteral("s3nha"), QStringLiteral("s3nha"),
                     QStringLiteral("Prefeitura Municipal de Sousa"), QStringLiteral("Sousa"),
                     QStringLiteral("PARAÍBA"), pasta.path() + QStringLiteral("Dados"), QStringLiteral("2021")});
    BancoAcesso().disconnect();
    BancoAno().disconnect();
    EXPECT_TRUE(QDir(pasta.path()).mkpath(QStringLiteral("run")));
    QFile::setPermissions(pasta.path() + QStringLiteral("run"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return arquivo;
}

// The program started under the operator's driver; sinalNaReconstrucao asks
// the driver to rebuild the journal and send that signal as it starts.
void iniciar(QProcess& programa, const TempProgramFolder& pasta, int sinalNaReconstrucao = 0)
{
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("TAVRIN_PASTA"), pasta.path());
    ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    ambiente.insert(QStringLiteral("XDG_RUNTIME_DIR"), pasta.path() + QStringLiteral("run"));
    ambiente.insert(QStringLiteral("TMPDIR"), pasta.path());
    ambiente.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(TAVRIN_ROTEIRO));
    ambiente.insert(QStringLiteral("TAVRIN_ROTEIRO_SENHA"), QStringLiteral("s3nha"));
    ambiente.insert(QStringLiteral("TAVRIN_ROTEIRO_ANO"), QStringLiteral("2021"));
    if (sinalNaReconstrucao)
        ambiente.insert(QStringLiteral("TAVRIN_ROTEIRO_SINAL"), QString::number(sinalNaReconstrucao));
    programa.setProcessEnvironment(ambiente);
    programa.start(QStringLiteral(TAVRIN_PROGRAMA), {kCpf});
    ASSERT_TRUE(programa.waitForStarted(30000));
}

// Standard error until the line, or the program's end.
QByteArray esperar(QProcess& programa, const QByteArray& linha)
{
    QByteArray saida;
    const QDeadlineTimer limite(180000);
    while (!saida.contains(linha) && !limite.hasExpired() && programa.state() == QProcess::Running) {
        programa.waitForReadyRead(500);
        saida += programa.readAllStandardError();
    }
    return saida;
}

// A normal end, the in-use mark gone, the year whole for the engine, and the
// rebuild lock taken by the next start; answers what that start was told.
QStringList conferirFim(QProcess& programa, const QString& arquivo, QByteArray saida)
{
    EXPECT_TRUE(programa.state() == QProcess::NotRunning || programa.waitForFinished(120000)) << saida.toStdString();
    saida += programa.readAllStandardError();
    EXPECT_EQ(programa.exitStatus(), QProcess::NormalExit) << saida.toStdString();
    EXPECT_EQ(programa.exitCode(), 0) << saida.toStdString();
    EXPECT_FALSE(QFile::exists(MarcaBancoEmUso(arquivo)));
    const ResultadoConferencia r = ConferirEmOutroProcesso(arquivo);
    EXPECT_TRUE(r.sao()) << r.motivo.toStdString();
    db::Database banco;
    banco.connect(arquivo);
    ScriptedInteraction ui;
    EXPECT_TRUE(travarPlanoContas(banco));
    liberarPlanoContas(banco);
    return ui.messages();
}

TEST(SinaisSessao, SigtermAndSigintEndASessionWithAYearOpenCleanly)
{
    TempProgramFolder pasta;
    const QString arquivo = instalar(pasta);
    ASSERT_FALSE(::testing::Test::HasFailure());

    for (const int sinal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(sinal);
        QProcess programa;
        iniciar(programa, pasta);
        const QByteArray saida = esperar(programa, "SESSAO ABERTA");
        ASSERT_TRUE(saida.contains("SESSAO ABERTA")) << saida.toStdString();
        ASSERT_TRUE(QFile::exists(MarcaBancoEmUso(arquivo)));

        ASSERT_EQ(::kill(pid_t(programa.processId()), sinal), 0);
        EXPECT_EQ(conferirFim(programa, arquivo, saida), QStringList());
    }
}

TEST(SinaisSessao, SigtermDuringTheJournalRebuildLeavesTheOldJournalOrTheWholeNewOne)
{
    TempProgramFolder pasta;
    const QString arquivo = instalar(pasta);
    ASSERT_FALSE(::testing::Test::HasFailure());
    // A journal before, of a history of its own: a rebuild deletes it all
    // and writes the new one in one transaction, so no row of it may stand
    // beside a row of the new one.
    const QString kAnterior = QStringLiteral("DIARIO ANTERIOR AO SINAL");
    qint64 antes = 0;
    {
        db::Database banco;
        banco.connect(arquivo);
        for (const int dc : {1, 2})
            banco.execute(QStringLiteral("insert into TBLANCONTABIL (NUMERO, CONTABIL, DATA, TIPO, TPMOVIMENTO, "
                                         "HISTORICO, DC, VALOR, EXTRA, MMAA) select first 1 :n, CODIGO, "
                                         "date '2021-01-31', 1, 2, :h, :dc, 10, 'N', '012021' from TBCONTABIL_PCASP"),
                          {{QStringLiteral("n"), db::Value(999999990 + dc)},
                           {QStringLiteral("h"), kAnterior},
                           {QStringLiteral("dc"), db::Value(dc)}});
        antes = banco.value(QStringLiteral("select count(*) from TBLANCONTABIL")).asInteger();
    }
    ASSERT_EQ(antes, 2);

    QProcess programa;
    iniciar(programa, pasta, SIGTERM);
    const QByteArray saida = esperar(programa, "SINAL NA RECONSTRUCAO");
    ASSERT_TRUE(saida.contains("SINAL NA RECONSTRUCAO")) << saida.toStdString();
    // The engine ends its connections on the signal too, so a rebuild under
    // way fails and the flag it held is taken back, said, by the next start.
    const QStringList ditas = conferirFim(programa, arquivo, saida);
    EXPECT_TRUE(ditas.isEmpty() || ditas == QStringList{kMsgTravaRetomada}) << ditas.join(u'|').toStdString();

    db::Database banco;
    banco.connect(arquivo);
    const qint64 linhas = banco.value(QStringLiteral("select count(*) from TBLANCONTABIL")).asInteger();
    const qint64 anteriores = banco
                                  .value(QStringLiteral("select count(*) from TBLANCONTABIL where HISTORICO = :h"),
                                         {{QStringLiteral("h"), kAnterior}})
                                  .asInteger();
    if (anteriores > 0) {
        EXPECT_EQ(anteriores, antes);
        EXPECT_EQ(linhas, antes);
    } else {
        EXPECT_GT(linhas, 0);
        // Every entry's debits and credits: a journal cut short leaves a side alone.
        EXPECT_EQ(banco
                      .value(QStringLiteral(
                          "select count(*) from (select DIARIO_FIN, PAR, MMAA from TBLANCONTABIL group by "
                          "DIARIO_FIN, PAR, MMAA having sum(case when DC = 1 then VALOR else -VALOR end) <> 0)"))
                      .asInteger(),
                  0);
    }
    std::printf("journal after the signal: %s (%lld rows, %lld before)\n",
                anteriores > 0 ? "the one before" : "the whole new one", static_cast<long long>(linhas),
                static_cast<long long>(antes));
}

} // namespace

} // namespace tavrin::test
