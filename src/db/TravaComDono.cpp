#include "db/TravaComDono.h"

#include "db/Database.h"
#include "db/DbError.h"

namespace tavrin::db {

namespace {

// The recorded holder is not among the server's connections.
const QString kSqlDonoAusente = QStringLiteral(
    R"(%1.%2 is not null and not exists (select 1 from MON$ATTACHMENTS a where a.MON$ATTACHMENT_ID = %1.%2))");

QString donoAusente(const TravaComDono& t)
{
    return kSqlDonoAusente.arg(t.tabela, t.colunaDono);
}

int atualizar(Database& banco, const QString& sql, int esperaSegundos)
{
    int linhas = 0;
    banco.atomically([&](Transaction& t) { linhas = banco.execute(sql, {}, &t); },
                     TransactionOptions::waitAtMost(esperaSegundos));
    return linhas;
}

} // namespace

Obtencao tomarTrava(Database& banco, const TravaComDono& t, int esperaSegundos)
{
    const QString tomar = QStringLiteral("update %1 set %2 = %3, %4 = current_connection where ")
                              .arg(t.tabela, t.coluna, t.tomada, t.colunaDono);
    try {
        if (atualizar(banco, tomar + t.livre, esperaSegundos) == 1)
            return Obtencao::Obtida;
        // Whether the holder is gone is asked in the same statement that
        // takes the flag over: two workstations that find it gone cannot
        // both take it, the second waits for the first and is refused.
        if (atualizar(banco, tomar + donoAusente(t), esperaSegundos) == 1)
            return Obtencao::Retomada;
    } catch (const DbError&) {
        // the other workstation's update won
    }
    return Obtencao::Recusada;
}

void soltarTrava(Database& banco, const TravaComDono& t, int esperaSegundos)
{
    atualizar(banco,
              QStringLiteral("update %1 set %2 = %3, %4 = null where %4 = current_connection")
                  .arg(t.tabela, t.coluna, t.solta, t.colunaDono),
              esperaSegundos);
}

bool travaDisponivel(Database& banco, const TravaComDono& t)
{
    try {
        return banco
                   .value(QStringLiteral("select count(*) from %1 where (%2) or %3")
                              .arg(t.tabela, t.livre, donoAusente(t)))
                   .asInteger() > 0;
    } catch (const DbError&) {
        return false;
    }
}

} // namespace tavrin::db
