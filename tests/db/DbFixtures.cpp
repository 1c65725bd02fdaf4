/*
 * Sets up the databases the tests run against: one opened embedded in a temporary folder, one
 * served over TCP by a Firebird process started here. start() finds the installed programs, builds
 * a root folder from links and generated settings, sets the SYSDBA password with isql, then
 * launches the server and polls its port. The order matters: the port goes into firebird.conf,
 * isql works under that configuration, and the server needs the finished security database. isql
 * and the server get the same environment, so both use the same root. Failures in start() come
 * back as text, while TempDatabase throws.
 */
#include "DbFixtures.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tavrin::test {

// dir_ is declared before db_, so the folder exists before the database is created in it and is
// removed only after db_ is destroyed.
TempDatabase::TempDatabase()
{
    if (!dir_.isValid())
        throw std::runtime_error("no temporary folder");
    db_.create(path());
}

namespace {

// Binding to port 0 makes the kernel pick an unused port, which getsockname reads back into the
// same struct. The socket is closed so that the server can bind the number itself. A failed bind
// leaves 0, which start() reports as an error.
int freeLoopbackPort()
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    int port = 0;
    if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
        socklen_t len = sizeof a;
        ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
        port = ntohs(a.sin_port);
    }
    ::close(s);
    return port;
}

// A completed TCP connection is enough for a yes. No Firebird traffic is sent, so this tells that
// the port listens, not that a login works.
bool accepts(int port)
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(port));
    const bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(s);
    return ok;
}

// The order of the list is the order of preference. With no match the answer is an empty string,
// which start() tests with isEmpty().
QString firstExisting(const QStringList& paths)
{
    for (const QString& p : paths)
        if (QFile::exists(p))
            return p;
    return {};
}

} // namespace

LocalFirebirdServer::LocalFirebirdServer(QString sysdbaPassword) : password_(std::move(sysdbaPassword))
{}

// stop() runs before the members are destroyed, so the server is told to end before its folder is
// removed.
LocalFirebirdServer::~LocalFirebirdServer()
{
    stop();
}

QString LocalFirebirdServer::connection(const QString& path) const
{
    return QStringLiteral("127.0.0.1/%1:%2").arg(port_).arg(path);
}

QString LocalFirebirdServer::start()
{
    if (!dir_.isValid())
        return QStringLiteral("no temporary folder");
    const QString root = qEnvironmentVariable(
        "TAVRIN_FIREBIRD_ROOT",
        firstExisting({QStringLiteral("/usr/lib/x86_64-linux-gnu/firebird/3.0"),
                       QStringLiteral("/usr/lib/aarch64-linux-gnu/firebird/3.0"), QStringLiteral("/opt/firebird")}));
    if (root.isEmpty())
        return QStringLiteral("Firebird root folder not found");
    const QString server =
        firstExisting({QStringLiteral("/usr/sbin/firebird"), root + QStringLiteral("/bin/firebird")});
    if (server.isEmpty())
        return QStringLiteral("Firebird server program not found (package firebird3.0-server)");
    // isql-fb is looked up on the PATH, but plain isql only in the bin folder of the root, because
    // other packages such as unixODBC install a different program called isql.
    const QString isql = QStandardPaths::findExecutable(QStringLiteral("isql-fb")).isEmpty()
                             ? QStandardPaths::findExecutable(QStringLiteral("isql"), {root + QStringLiteral("/bin")})
                             : QStandardPaths::findExecutable(QStringLiteral("isql-fb"));
    if (isql.isEmpty())
        return QStringLiteral("isql not found (package firebird3.0-utils)");
    // TAVRIN_TEST_BUILD_SECURITY set: build the security database from its
    // script even when the installed one could be copied.
    const QString security = qEnvironmentVariableIsSet("TAVRIN_TEST_BUILD_SECURITY")
                                 ? QString()
                                 : firstExisting({QStringLiteral("/var/lib/firebird/3.0/system/security3.fdb"),
                                                  root + QStringLiteral("/security3.fdb")});
    const QString securitySql = firstExisting(
        {QStringLiteral("/usr/share/firebird/3.0/security.sql"), root + QStringLiteral("/misc/security.sql")});
    if (security.isEmpty() && securitySql.isEmpty())
        return QStringLiteral("no security3.fdb nor security.sql (package firebird3.0-server)");

    // A root folder of our own: the installed pieces linked, our own
    // configuration and security database.
    const QString me = dir_.path();
    // Pieces that this installation lacks are skipped. The configuration files written below and
    // the security database are left out of the list, since linking them would bring in the
    // installed ones.
    for (const char* piece : {"plugins", "intl", "lib", "UDF", "firebird.msg", "plugins.conf"})
        if (QFile::exists(root + u'/' + QLatin1String(piece)))
            QFile::link(root + u'/' + QLatin1String(piece), me + u'/' + QLatin1String(piece));
    QDir(me).mkpath(QStringLiteral("lock"));
    QDir(me).mkpath(QStringLiteral("tmp"));
    const QString mySecurity = me + QStringLiteral("/security3.fdb");
    port_ = freeLoopbackPort();
    if (port_ == 0)
        return QStringLiteral("no free loopback port");
    {
        // The inner block closes both files, which flushes them, before isql is run.
        // databases.conf is created empty and so defines no aliases.
        QFile conf(me + QStringLiteral("/firebird.conf"));
        if (!conf.open(QIODevice::WriteOnly))
            return QStringLiteral("cannot write firebird.conf");
        conf.write(QStringLiteral("RemoteServicePort = %1\nRemoteBindAddress = 127.0.0.1\n"
                                  "SecurityDatabase = %2\nServerMode = Super\nAuthServer = Srp\n"
                                  "UserManager = Srp\nWireCrypt = Enabled\n")
                       .arg(port_)
                       .arg(mySecurity)
                       .toUtf8());
        QFile dbs(me + QStringLiteral("/databases.conf"));
        if (!dbs.open(QIODevice::WriteOnly))
            return QStringLiteral("cannot write databases.conf");
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("FIREBIRD"), me);
    env.insert(QStringLiteral("FIREBIRD_LOCK"), me + QStringLiteral("/lock"));
    env.insert(QStringLiteral("FIREBIRD_TMP"), me + QStringLiteral("/tmp"));
    // Firebird clients take these two as the default login, so values from the developer's shell
    // could change who isql connects as.
    env.remove(QStringLiteral("ISC_USER"));
    env.remove(QStringLiteral("ISC_PASSWORD"));

    // Runs isql embedded under our root folder; answers its failure text.
    auto runIsql = [&](const QStringList& args, const QString& input) -> QString {
        QProcess p;
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(isql, args);
        if (!p.waitForStarted(10000))
            return QStringLiteral("isql did not start");
        p.write(input.toUtf8());
        // End of input is what lets isql finish when its statements do not end with quit.
        p.closeWriteChannel();
        if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            return QStringLiteral("isql failed: ") + QString::fromLocal8Bit(p.readAll());
        return {};
    };
    if (!security.isEmpty()) {
        if (!QFile::copy(security, mySecurity))
            return QStringLiteral("cannot copy ") + security;
        // QFile::copy carries the source's permissions over, and those may not let the owner
        // write; the password step below has to change this file.
        QFile(mySecurity).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    } else {
        // Built the way the server package builds its own.
        QString err = runIsql({QStringLiteral("-q")}, QStringLiteral("create database '%1';\n").arg(mySecurity));
        if (err.isEmpty())
            err = runIsql({QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA"),
                           QStringLiteral("-i"), securitySql, mySecurity},
                          {});
        if (!err.isEmpty())
            return QStringLiteral("cannot build a security database: ") + err;
    }
    // SYSDBA's password in our security database, set through its own
    // embedded access (the configuration above names that file).
    const QString pw = QString(password_).replace(u'\'', QStringLiteral("''"));
    // The path has no host, so isql opens the file itself and needs no running server. "create or
    // alter" covers both a copied database that already has SYSDBA and a new one that does not.
    // Quotes in the password were doubled for the SQL literal: a'b becomes a''b.
    const QString err = runIsql({QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA"), mySecurity},
                                QStringLiteral("create or alter user SYSDBA password '%1' using plugin Srp;\n"
                                               "commit;\nquit;\n")
                                    .arg(pw));
    if (!err.isEmpty())
        return QStringLiteral("cannot set the SYSDBA password: ") + err;

    proc_.setProcessEnvironment(env);
    proc_.setProcessChannelMode(QProcess::MergedChannels);
    proc_.start(server, {});
    if (!proc_.waitForStarted(10000))
        return QStringLiteral("server did not start: ") + proc_.errorString();
    // 150 rounds with a pause of 100 ms give the server about 15 seconds to begin listening.
    for (int i = 0; i < 150; ++i) {
        if (accepts(port_))
            return {};
        if (proc_.state() != QProcess::Running)
            return QStringLiteral("server ended: ") + QString::fromLocal8Bit(proc_.readAll());
        QThread::msleep(100);
    }
    return QStringLiteral("server not listening on port %1").arg(port_);
}

void LocalFirebirdServer::stop()
{
    if (proc_.state() == QProcess::NotRunning)
        return;
    proc_.terminate(); // SIGTERM to the pid we started
    // The server gets 15 seconds to close its databases in order before it is killed. A second
    // call finds the process not running and returns at once.
    if (!proc_.waitForFinished(15000)) {
        proc_.kill();
        proc_.waitForFinished(5000);
    }
}

} // namespace tavrin::test
