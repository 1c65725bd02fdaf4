// The program itself, offscreen, logged in on a generated year through its
// windows (tests/app/RoteiroSessao.cpp does the operator's part inside it),
// asked to end by SIGTERM or SIGINT while the main window is open: it ends
// through the end of main() with the code of a normal end, the year's in-use
// mark is gone, the year database passes the engine's check in a process of
// its own, and the next start takes the journal-rebuild lock.
#include "AnosGeradosTeste.h"
#include "GeradorAno.h"
#include "TempProgramFolder.h"

#include "db/Database.h"
#include "execution/TravaPlanoContas.h"
#include "shell/Bancos.h"
#include "shell/ConferenciaBanco.h"
#include "shell/PrimeiraInstalacao.h"
#include "shell/Sessao.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <csignal>
#include <gtest/gtest.h>

namespace tavrin::test {

namespace {

TEST(SinaisSessao, SigtermAndSigintEndASessionWithAYearOpenCleanly)
{
    TempProgramFolder pasta;
    const QString arquivo = pasta.path() + QStringLiteral("Dados/01/2021/DBKVEL.FDB");
    ASSERT_TRUE(QDir().mkpath(pasta.path() + QStringLiteral("Dados/01/2021")));
    {
        db::Database banco;
        abrirAnoGerado(banco, arquivo, gerador::ParametrosGeracao::pequeno(7));
    }
    const QString cpf = QStringLiteral("52998224725");
    CriarInstalacao({QStringLiteral("Ana"), cpf, QStringLiteral("s3nha"), QStringLiteral("s3nha"),
                     QStringLiteral("Prefeitura Municipal de Sousa"), QStringLiteral("Sousa"),
                     QStringLiteral("PARAÍBA"), pasta.path() + QStringLiteral("Dados"), QStringLiteral("2021")});
    BancoAcesso().disconnect();
    BancoAno().disconnect();
    ASSERT_TRUE(QDir(pasta.path()).mkpath(QStringLiteral("run")));
    QFile::setPermissions(pasta.path() + QStringLiteral("run"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    for (const int sinal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(sinal);
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QStringLiteral("TAVRIN_PASTA"), pasta.path());
        ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        ambiente.insert(QStringLiteral("XDG_RUNTIME_DIR"), pasta.path() + QStringLiteral("run"));
        ambiente.insert(QStringLiteral("TMPDIR"), pasta.path());
        ambiente.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(TAVRIN_ROTEIRO));
        ambiente.insert(QStringLiteral("TAVRIN_ROTEIRO_SENHA"), QStringLiteral("s3nha"));
        ambiente.insert(QStringLiteral("TAVRIN_ROTEIRO_ANO"), QStringLiteral("2021"));
        QProcess programa;
        programa.setProcessEnvironment(ambiente);
        programa.start(QStringLiteral(TAVRIN_PROGRAMA), {cpf});
        ASSERT_TRUE(programa.waitForStarted(30000));
        QByteArray saida;
        const QDeadlineTimer limite(180000);
        while (!saida.contains("SESSAO ABERTA") && !limite.hasExpired() && programa.state() == QProcess::Running) {
            programa.waitForReadyRead(500);
            saida += programa.readAllStandardError();
        }
        ASSERT_TRUE(saida.contains("SESSAO ABERTA")) << saida.toStdString();
        ASSERT_TRUE(QFile::exists(MarcaBancoEmUso(arquivo)));

        ASSERT_EQ(::kill(pid_t(programa.processId()), sinal), 0);
        ASSERT_TRUE(programa.waitForFinished(60000));
        EXPECT_EQ(programa.exitStatus(), QProcess::NormalExit) << saida.toStdString();
        EXPECT_EQ(programa.exitCode(), 0);
        EXPECT_FALSE(QFile::exists(MarcaBancoEmUso(arquivo)));
        const ResultadoConferencia r = ConferirEmOutroProcesso(arquivo);
        EXPECT_TRUE(r.sao()) << r.motivo.toStdString();
        db::Database banco;
        banco.connect(arquivo);
        EXPECT_TRUE(travarPlanoContas(banco));
        liberarPlanoContas(banco);
    }
}

} // namespace

} // namespace tavrin::test
