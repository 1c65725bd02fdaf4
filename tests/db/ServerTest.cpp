/*
 * Runs one password-protected Firebird server and reaches databases both through it and embedded.
 * The password is written to the program's configuration first, because the connections that name
 * no user depend on it. One database is created and round-tripped through the server, then refused
 * to a wrong password; another is created embedded and read back remotely.
 */
#include "DbFixtures.h"
#include "RoundTrip.h"
#include "TempProgramFolder.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tavrin;
using namespace tavrin::db;

// Creating, attaching embedded and attaching through a server all go through
// Database::create/connect; the server here is one this test starts itself.
TEST(Server, EmbeddedAndThroughALocalServerShareOneCodePath)
{
    test::TempProgramFolder pasta;
    // A new password for each run, shared by the server and the configuration.
    const QString senha = QStringLiteral("t%1").arg(QRandomGenerator::global()->generate());
    pasta.write(QStringLiteral("Config/tavrin.ini"), ("[Banco]\nUsuario=SYSDBA\nSenha=" + senha + "\n").toUtf8());

    test::LocalFirebirdServer server(senha);
    // start reports failure as text, and an empty string means the server is up.
    const QString failure = server.start();
    ASSERT_TRUE(failure.isEmpty()) << "the test Firebird server did not start: " << failure.toStdString();

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    {
        // Created through the server with the configured credentials.
        Database viaServer;
        viaServer.create(server.connection(dir.path() + QStringLiteral("/servidor.fdb")), 16384);
        EXPECT_EQ(viaServer.value(QStringLiteral("select MON$PAGE_SIZE from MON$DATABASE")).asInt(), 16384);
        // Firebird leaves this column null for an embedded attachment, so TCPv4 proves the
        // connection really went over the network.
        EXPECT_EQ(viaServer
                      .value(QStringLiteral("select MON$REMOTE_PROTOCOL from MON$ATTACHMENTS "
                                            "where MON$ATTACHMENT_ID = current_connection"))
                      .asString()
                      .trimmed(),
                  QStringLiteral("TCPv4"));
        test::roundTrip(viaServer);
    }
    // The server checks the password.
    EXPECT_THROW(Database().connect(server.connection(dir.path() + QStringLiteral("/servidor.fdb")),
                                    QStringLiteral("SYSDBA"), QStringLiteral("errada")),
                 DbError);

    // Created and filled embedded, then read through the server.
    const QString path = dir.path() + QStringLiteral("/local.fdb");
    const Currency big = Currency::fromCents(1234567890123);
    {
        // The inner block ends the embedded attachment before the server opens the same file,
        // since an embedded engine can hold a database file exclusively.
        Database embedded;
        embedded.create(Database::connectionText(QString(), path));
        embedded.execute(QStringLiteral("create table X (V numeric(15,2), C char(4))"));
        embedded.execute(QStringLiteral("insert into X values (:v, :c)"), {{"v", big}, {"c", "ab"}});
    }
    Database remote;
    // The server part is host, slash and port; the empty one used above means embedded.
    remote.connect(Database::connectionText(QStringLiteral("127.0.0.1/%1").arg(server.port()), path));
    EXPECT_EQ(remote.value(QStringLiteral("select V from X")).asCurrency(), big);
    EXPECT_EQ(remote.value(QStringLiteral("select C from X")).asString(), QStringLiteral("ab  "));
    // Disconnects while the server is still running, so the attachment ends in an orderly way
    // before stop.
    remote.disconnect();
    server.stop();
}
