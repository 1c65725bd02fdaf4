#pragma once
// Keeps the program to one running instance per user: a lock file marks the
// running one, and a local socket lets a second start ask it to come to the
// front before ending.
#include <QLockFile>
#include <QObject>
#include <QString>
#include <memory>

class QLocalServer;

namespace tavrin {

class InstanciaUnica : public QObject {
    Q_OBJECT
public:
    explicit InstanciaUnica(const QString& chave, QObject* parent = nullptr);
    ~InstanciaUnica() override;

    // True when this is the only instance (it then listens for later
    // starts); false when another one runs, which has been asked to come
    // to the front.
    bool tornarPrincipal();

signals:
    // Another start asked this instance to bring its window forward.
    void ativacaoSolicitada();

private:
    QString chave_;
    std::unique_ptr<QLockFile> lock_;
    QLocalServer* servidor_ = nullptr;
};

inline const QString kMsgEmExecucao = QStringLiteral("Este programa está em execução...");
inline const QString kCaptionEmExecucao = QStringLiteral("TAVRIN em execução");

} // namespace tavrin
