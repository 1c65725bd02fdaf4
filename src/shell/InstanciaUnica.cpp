/*
 * Lets the holder of a lock file run as the main instance, while a later start sends it a short
 * message over a local socket and gives up.
 */
#include "shell/InstanciaUnica.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

namespace tavrin {

InstanciaUnica::InstanciaUnica(const QString& chave, QObject* parent) : QObject(parent), chave_(chave)
{}

InstanciaUnica::~InstanciaUnica()
{
    if (servidor_)
        servidor_->close();
}

bool InstanciaUnica::tornarPrincipal()
{
    QString pasta = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (pasta.isEmpty())
        pasta = QDir::tempPath();
    lock_ = std::make_unique<QLockFile>(pasta + u'/' + chave_ + QStringLiteral(".lock"));
    // Zero turns off expiry by age, which would otherwise let a second start take over the lock of
    // a long-running instance.
    lock_->setStaleLockTime(0);
    if (!lock_->tryLock(100)) {
        QLocalSocket s;
        s.connectToServer(chave_);
        if (s.waitForConnected(1000)) {
            s.write("ativar\n");
            s.waitForBytesWritten(1000);
            s.disconnectFromServer();
        }
        return false;
    }
    // A crashed run can leave its socket file behind, which would make listen() fail. Removing it
    // must wait until the lock is held, or it could cut off a running instance.
    QLocalServer::removeServer(chave_);
    servidor_ = new QLocalServer(this);
    connect(servidor_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* c = servidor_->nextPendingConnection()) {
            connect(c, &QLocalSocket::readyRead, this, [this, c] {
                if (c->readAll().startsWith("ativar"))
                    emit ativacaoSolicitada();
            });
            connect(c, &QLocalSocket::disconnected, c, &QObject::deleteLater);
        }
    });
    servidor_->listen(chave_);
    return true;
}

} // namespace tavrin
