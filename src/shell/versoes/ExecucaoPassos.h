#pragma once
// Running one schema-upgrade step for the chain, and the lock that keeps two
// workstations from upgrading the same year database at once.
#include "db/Database.h"

#include <QString>
#include <memory>

namespace tavrin {

// Runs the step that writes version `alvo`. A failure is reported to the
// operator with the version and the reason, and answers false; the database
// stays at the version it had (the step can run again at the next start).
bool ExecutarPassoVersao(db::Database& banco, int alvo);

QString MensagemFalhaPasso(int alvo, const QString& motivo);

// While alive, holds the upgrade of this database for this connection; a
// second workstation that asks meanwhile waits until the first one is done.
// Taken only when the database is below the current version.
class TravaAtualizacao {
public:
    explicit TravaAtualizacao(db::Database& banco);
    ~TravaAtualizacao();
    TravaAtualizacao(const TravaAtualizacao&) = delete;
    TravaAtualizacao& operator=(const TravaAtualizacao&) = delete;
    bool tomada() const { return tomada_; }

private:
    db::Database& banco_;
    bool tomada_ = false;
};

} // namespace tavrin
