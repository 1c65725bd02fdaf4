#pragma once
// A PostgreSQL 15 server of its own in a temporary folder, reached through
// psqlODBC ("PostgreSQL Unicode", package odbc-postgresql): the tests' and
// the benchmark's stand-in for the SQL Server of other systems. It listens
// only on a Unix socket in that folder, so nothing outside the machine sees
// it and two programs running at once never meet. Started once per program
// (a few hundred milliseconds) and stopped when the object goes, or when
// the program dies without stopping it.
//
//   QString motivo;
//   auto pg = ClusterPostgresTeste::iniciar(motivo);
//   if (!pg) GTEST_SKIP() << motivo;
//   pg->psql("create database \"2513703\"");
//   conexao.connect(pg->textoConexao("2513703", "postgres", {}));
//
// initdb and postgres refuse to run as root: under root (CI) they run as the
// `postgres` account the server package creates, the folder handed to it.
// The superuser `postgres` enters without a password; every other role
// must give its own (scram-sha-256), so a test sees a wrong password fail.
#include <QString>
#include <QTemporaryDir>
#include <memory>

class QProcess;

namespace tavrin::test {

class ClusterPostgresTeste {
public:
    // Null with `motivo` set when the driver, the server's programs or the
    // start fail.
    static std::unique_ptr<ClusterPostgresTeste> iniciar(QString& motivo);
    ~ClusterPostgresTeste();
    ClusterPostgresTeste(const ClusterPostgresTeste&) = delete;
    ClusterPostgresTeste& operator=(const ClusterPostgresTeste&) = delete;

    // The ODBC connection string of `banco` with that account.
    QString textoConexao(const QString& banco, const QString& usuario, const QString& senha) const;
    // psql as the superuser on database `banco`: the commands of `sql`, with
    // `entrada` on its standard input (for COPY ... FROM STDIN). False with
    // `erro` set on any failure.
    bool psql(const QString& sql, QString* erro = nullptr, const QByteArray& entrada = {},
              const QString& banco = QStringLiteral("postgres")) const;
    // The folder of the socket (the host of libpq and psqlODBC).
    QString pastaSocket() const { return pasta_.path(); }

    static const QString kDriver;

private:
    ClusterPostgresTeste() = default;
    QString programa(const char* nome) const;

    QTemporaryDir pasta_;
    std::unique_ptr<QProcess> servidor_;
};

// The test program's one server: started at the first call (from a
// SetUpTestSuite) and stopped when the program's tests end, also after a
// failed one. Null, with the same `motivo` on every call, when it cannot run.
ClusterPostgresTeste* clusterPostgresDoPrograma(QString& motivo);

} // namespace tavrin::test
