#pragma once
// The save rules over a month's set: every row of every file the readers
// will read, held to the same rules the windows hold the row to when they
// save it, before the import deletes anything.
#include "interchange/ImportacaoIntercambio.h"
#include "registries/RegrasGravacao.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tavrin::db {
class Database;
class Transaction;
} // namespace tavrin::db

namespace tavrin::intercambio {

// The heading over a row of the set that a save rule refuses.
inline const QString kLinhaImportacaoForaDasRegras =
    QStringLiteral("Uma linha do arquivo de importação não passa nas regras de gravação do sistema!");

// The first row of the set in `pasta` (its files in the readers' order, those
// in `naoLidos` and an absent optional one left out) that breaks a rule of
// `regras`: its file, line and the column, value and message of the rule.
// The rows of the other files count as registered for the references the
// rules look up. Nothing when every row passes.
std::optional<FalhaArquivoImportacao> conferirRegrasConjunto(db::Database& banco, db::Transaction& transacao,
                                                             const QString& pasta, const QString& unidadeGestora,
                                                             const QString& competencia, const QStringList& naoLidos,
                                                             const std::vector<regras::RegraGravacao>& regras);

} // namespace tavrin::intercambio
