#include "db/TravaLinha.h"

#include "db/Query.h"

namespace tavrin::db {

bool travarLinhas(Database& banco, Transaction& t, const QString& selecaoComTrava, const Params& parametros)
{
    // Each conflict means another transaction committed a change of the row
    // meanwhile; a row changed without end by others still gives up at last.
    constexpr int kTentativas = 25;
    for (int tentativa = 0;; ++tentativa) {
        try {
            Query q(banco, &t);
            q.setSql(selecaoComTrava);
            q.bind(parametros);
            q.open();
            return !q.isEmpty();
        } catch (const DbError& e) {
            const bool conflito = e.hasCode(DbError::kUpdateConflict) || e.hasCode(DbError::kLockConflict);
            if (!conflito || e.isLockTimeout() || tentativa + 1 >= kTentativas)
                throw;
        }
    }
}

} // namespace tavrin::db
