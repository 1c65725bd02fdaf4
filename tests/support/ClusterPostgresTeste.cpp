/*
 * Runs a private PostgreSQL server for the tests, in a temporary folder, and gives the ODBC
 * connection text and the psql calls that reach it. iniciar checks that the driver and the
 * server's programs are installed, creates the data folder, starts the server as a child process
 * and polls it through psql until it answers. Each failure on the way gives back null with the
 * reason in motivo. Clients connect through the Unix socket in the same folder, and the destructor
 * stops the server before that folder goes.
 */
#include "ClusterPostgresTeste.h"

#include "db/OdbcConnection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <csignal>
#include <pwd.h>
#include <sys/prctl.h>
#include <sql.h>
#include <sqlext.h>
#include <unistd.h>

namespace tavrin::test {

namespace {

// Where the Debian packages postgresql-15 and postgresql-client-15 put them.
const QString kProgramasPostgres = QStringLiteral("/usr/lib/postgresql/15/bin");
// The server process and the owner of its folder must be this same account when the tests run as
// root.
const char* const kContaServidorPostgres = "postgres";

// Walks the driver manager's own list, so the name must match an installed entry exactly, case
// included.
bool driverOdbcInstalado(const QString& nome)
{
    SQLHENV env = SQL_NULL_HENV;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env)))
        return false;
    // The driver manager refuses SQLDrivers on an environment whose ODBC version was not declared
    // first.
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    bool achou = false;
    SQLCHAR descricao[256];
    SQLCHAR atributos[1024];
    SQLSMALLINT tamDescricao = 0, tamAtributos = 0;
    SQLUSMALLINT direcao = SQL_FETCH_FIRST;
    // Truncated attributes come back as success with information, which SQL_SUCCEEDED accepts, so
    // a long entry doesn't end the walk; the end of the list does.
    while (!achou && SQL_SUCCEEDED(SQLDrivers(env, direcao, descricao, sizeof descricao, &tamDescricao, atributos,
                                              sizeof atributos, &tamAtributos))) {
        achou = QString::fromUtf8(reinterpret_cast<const char*>(descricao)) == nome;
        direcao = SQL_FETCH_NEXT;
    }
    SQLFreeHandle(SQL_HANDLE_ENV, env);
    return achou;
}

// Starts `programa`, as the server's account when this process is root.
void iniciarPostgres(QProcess& p, const QString& programa, const QStringList& argumentos, bool comoServidor)
{
    // initdb and postgres refuse to run as root. The "--" ends runuser's own options, so that "-D"
    // and the like reach the program.
    if (comoServidor && ::geteuid() == 0) {
        const QString runuser = QFileInfo::exists(QStringLiteral("/usr/sbin/runuser"))
                                    ? QStringLiteral("/usr/sbin/runuser")
                                    : QStringLiteral("runuser");
        p.start(runuser, QStringList{QStringLiteral("-u"), QString::fromLatin1(kContaServidorPostgres),
                                     QStringLiteral("--"), programa} +
                             argumentos);
    } else {
        p.start(programa, argumentos);
    }
}

// Runs `programa` to its end.
bool rodarPostgres(const QString& programa, const QStringList& argumentos, QString& saida, bool comoServidor,
                   const QByteArray& entrada = {})
{
    QProcess p;
    // Error text joins the ordinary output, so that saida explains a failure.
    p.setProcessChannelMode(QProcess::MergedChannels);
    iniciarPostgres(p, programa, argumentos, comoServidor);
    if (!p.waitForStarted(10000)) {
        saida = programa + QStringLiteral(": ") + p.errorString();
        return false;
    }
    if (!entrada.isEmpty())
        p.write(entrada);
    // Closes standard input once the pending data is written: a program that reads it to the end
    // would otherwise wait forever, even with no entrada.
    p.closeWriteChannel();
    p.waitForFinished(120000);
    saida = QString::fromLocal8Bit(p.readAll()).trimmed();
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

} // namespace

const QString ClusterPostgresTeste::kDriver = QStringLiteral("PostgreSQL Unicode");

QString ClusterPostgresTeste::programa(const char* nome) const
{
    return kProgramasPostgres + u'/' + QString::fromLatin1(nome);
}

// Until servidor_ is set, an early return only discards c and its folder, since the destructor has
// no server to stop.
std::unique_ptr<ClusterPostgresTeste> ClusterPostgresTeste::iniciar(QString& motivo)
{
    if (!driverOdbcInstalado(kDriver)) {
        motivo = QStringLiteral("driver ODBC \"%1\" ausente (pacote odbc-postgresql)").arg(kDriver);
        return nullptr;
    }
    std::unique_ptr<ClusterPostgresTeste> c(new ClusterPostgresTeste);
    for (const char* p : {"initdb", "pg_ctl", "postgres", "psql"})
        if (!QFileInfo(c->programa(p)).isExecutable()) {
            motivo = QStringLiteral("%1 ausente (pacotes postgresql-15 e postgresql-client-15)").arg(c->programa(p));
            return nullptr;
        }
    if (!c->pasta_.isValid()) {
        motivo = QStringLiteral("pasta temporária do PostgreSQL não criada");
        return nullptr;
    }
    const QString pasta = c->pasta_.path();
    // A temporary folder is open to its owner alone: without the change of owner the postgres
    // account could not enter it. Root can still write the files below.
    if (::geteuid() == 0) {
        const passwd* conta = ::getpwnam(kContaServidorPostgres);
        if (!conta || ::chown(QFile::encodeName(pasta).constData(), conta->pw_uid, conta->pw_gid) != 0) {
            motivo = QStringLiteral("sob root, o PostgreSQL roda como a conta postgres, que não existe");
            return nullptr;
        }
    }
    QString saida;
    const QString dados = pasta + QStringLiteral("/dados");
    // The superuser is named postgres whatever account runs this, which is the name psql()
    // connects with. Without a locale, text sorts by byte values.
    if (!rodarPostgres(c->programa("initdb"),
                       {QStringLiteral("-D"), dados, QStringLiteral("-U"), QStringLiteral("postgres"),
                        QStringLiteral("--auth=trust"), QStringLiteral("-E"), QStringLiteral("UTF8"),
                        QStringLiteral("--no-locale"), QStringLiteral("--no-sync")},
                       saida, true)) {
        motivo = QStringLiteral("initdb falhou: ") + saida;
        return nullptr;
    }
    const QString hba = pasta + QStringLiteral("/pg_hba.conf");
    {
        QFile f(hba);
        // The first line that matches decides: postgres enters without a password, as psql()
        // needs, and any other role must prove its own. Only "local" lines are there, as the
        // server opens no TCP port.
        if (!f.open(QIODevice::WriteOnly) || f.write("local all postgres trust\nlocal all all scram-sha-256\n") < 0) {
            motivo = QStringLiteral("pg_hba.conf não gravado em ") + pasta;
            return nullptr;
        }
    }
    // A child of this program, not a daemon: when the program dies without
    // stopping it (a crash), the server is told to end too.
    c->servidor_ = std::make_unique<QProcess>();
    QProcess& servidor = *c->servidor_;
    servidor.setProcessChannelMode(QProcess::MergedChannels);
    // A file rather than a pipe, which nobody would drain; it is read back when the start fails.
    servidor.setStandardOutputFile(pasta + QStringLiteral("/servidor.log"));
    // Runs in the child before the program is executed. Linux ties this signal to the thread that
    // started the child, so that thread must outlive the cluster's use.
    servidor.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    // A throwaway server: nothing waits for the disk.
    iniciarPostgres(servidor, c->programa("postgres"),
                    {QStringLiteral("-D"), dados, QStringLiteral("-k"), pasta, QStringLiteral("-c"),
                     QStringLiteral("listen_addresses="), QStringLiteral("-c"), QStringLiteral("hba_file=") + hba,
                     QStringLiteral("-c"), QStringLiteral("fsync=off"), QStringLiteral("-c"),
                     QStringLiteral("synchronous_commit=off"), QStringLiteral("-c"),
                     QStringLiteral("full_page_writes=off")},
                    true);
    QElapsedTimer espera;
    espera.start();
    // A started process doesn't yet accept connections; only an answered query proves it does. The
    // wait ends early if the server exits, or after 60 seconds.
    while (!c->psql(QStringLiteral("select 1"))) {
        if (servidor.state() == QProcess::NotRunning || espera.elapsed() > 60000) {
            servidor.waitForFinished(1000);
            QFile log(pasta + QStringLiteral("/servidor.log"));
            log.open(QIODevice::ReadOnly);
            motivo = QStringLiteral("o PostgreSQL não iniciou: ") + QString::fromUtf8(log.readAll());
            // Leaves the destructor nothing to stop, so pg_ctl isn't called for a server that
            // never answered.
            c->servidor_.reset();
            return nullptr;
        }
        QThread::msleep(20);
    }
    return c;
}

ClusterPostgresTeste::~ClusterPostgresTeste()
{
    if (!servidor_)
        return;
    QString saida;
    // Immediate mode doesn't wait for open connections or write a checkpoint; the data is about to
    // be deleted with pasta_, which is destroyed after this body.
    rodarPostgres(programa("pg_ctl"),
                  {QStringLiteral("stop"), QStringLiteral("-w"), QStringLiteral("-m"), QStringLiteral("immediate"),
                   QStringLiteral("-D"), pasta_.path() + QStringLiteral("/dados")},
                  saida, true);
    if (!servidor_->waitForFinished(10000)) {
        servidor_->terminate();
        servidor_->waitForFinished(10000);
    }
    // A refused connection leaves the driver's log in /tmp whatever the
    // connection string says: this program's go with its server.
    QDir tmp(QStringLiteral("/tmp"));
    for (const QString& f : tmp.entryList({QStringLiteral("psqlodbc_*%1.log").arg(::getpid())}, QDir::Files))
        tmp.remove(f);
}

namespace {

// psqlODBC reads an unbraced password as URL-encoded ("%ka" and "+" are
// not what was typed): one holding either goes in braces, which it takes
// as they stand.
QString senhaPsqlOdbc(const QString& senha)
{
    if (!senha.contains(u'%') && !senha.contains(u'+'))
        return db::OdbcConnection::attribute(QStringLiteral("PWD"), senha);
    // A closing brace inside is doubled so it doesn't end the value: "a+b}" becomes PWD={a+b}}};
    return QStringLiteral("PWD={") + QString(senha).replace(u'}', QStringLiteral("}}")) + QStringLiteral("};");
}

} // namespace

QString ClusterPostgresTeste::textoConexao(const QString& banco, const QString& usuario, const QString& senha) const
{
    using db::OdbcConnection;
    // With no TCP, the port only forms the socket's file name within the folder, so clusters of
    // several programs can run at once.
    return OdbcConnection::attribute(QStringLiteral("DRIVER"), kDriver) +
           // A folder as the server: the Unix socket in it.
           OdbcConnection::attribute(QStringLiteral("Servername"), pasta_.path()) +
           OdbcConnection::attribute(QStringLiteral("Port"), QStringLiteral("5432")) +
           OdbcConnection::attribute(QStringLiteral("Database"), banco) +
           OdbcConnection::attribute(QStringLiteral("UID"), usuario) + senhaPsqlOdbc(senha) +
           // Debian's odbcinst.ini turns the driver's own log on: a file in
           // /tmp for every connection.
           OdbcConnection::attribute(QStringLiteral("CommLog"), QStringLiteral("0")) +
           OdbcConnection::attribute(QStringLiteral("Debug"), QStringLiteral("0"));
}

// Runs as this process's own account, logging in as postgres through the socket. entrada becomes
// psql's standard input, where a "copy ... from stdin" in sql finds its rows. erro may be null and
// is written only on failure.
bool ClusterPostgresTeste::psql(const QString& sql, QString* erro, const QByteArray& entrada,
                                const QString& banco) const
{
    QString saida;
    const bool ok =
        rodarPostgres(programa("psql"),
                      {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-v"),
                       QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-h"), pasta_.path(), QStringLiteral("-U"),
                       QStringLiteral("postgres"), QStringLiteral("-d"), banco, QStringLiteral("-c"), sql},
                      saida, false, entrada);
    if (!ok && erro)
        *erro = saida;
    return ok;
}

} // namespace tavrin::test
