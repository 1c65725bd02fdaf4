// The program itself, offscreen in an empty folder of its own, asked to end
// by SIGTERM or SIGINT while its first question (the offer of a new
// installation) is showing: it ends on its own, through the end of main(),
// with the code of a normal end, instead of being killed by the signal.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>

namespace {

// Whether process `pid` has its own handler for `sinal` (SigCgt in /proc).
bool trataSinal(qint64 pid, int sinal)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& linha : status.readAll().split('\n'))
        if (linha.startsWith("SigCgt:"))
            return (linha.mid(7).trimmed().toULongLong(nullptr, 16) >> (sinal - 1)) & 1;
    return false;
}

TEST(SinaisPrograma, SigtermAndSigintEndTheProgramThroughTheEndOfMain)
{
    for (const int sinal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(sinal);
        QTemporaryDir pasta;
        ASSERT_TRUE(QDir(pasta.path()).mkpath(QStringLiteral("run")));
        QFile::setPermissions(pasta.filePath(QStringLiteral("run")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QStringLiteral("TAVRIN_PASTA"), pasta.path());
        ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // Its single-instance lock and socket apart from any other run.
        ambiente.insert(QStringLiteral("XDG_RUNTIME_DIR"), pasta.filePath(QStringLiteral("run")));
        ambiente.insert(QStringLiteral("TMPDIR"), pasta.path());
        QProcess programa;
        programa.setProcessEnvironment(ambiente);
        programa.setProcessChannelMode(QProcess::ForwardedChannels);
        programa.start(QStringLiteral(TAVRIN_PROGRAMA));
        ASSERT_TRUE(programa.waitForStarted(30000));
        for (int i = 0; i < 600 && !trataSinal(programa.processId(), sinal); ++i)
            QThread::msleep(50);
        ASSERT_TRUE(trataSinal(programa.processId(), sinal));
        // Past the handler, on its way to the question or in it.
        QThread::msleep(300);
        ASSERT_EQ(::kill(pid_t(programa.processId()), sinal), 0);
        ASSERT_TRUE(programa.waitForFinished(30000));
        EXPECT_EQ(programa.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(programa.exitCode(), 0);
    }
}

} // namespace
