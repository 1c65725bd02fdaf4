#pragma once
// The SIAI annexes read their rows one query at a time, handing each row to
// the writer as it comes.
//
//   percorrer(banco, sql, {{QStringLiteral("unidade"), codigo}}, [&](const db::Query& q) { ... });
#include "db/Database.h"
#include "db/Query.h"

#include <QString>

namespace tavrin {

template <class F>
void percorrer(db::Database& banco, const QString& sql, const db::Params& parametros, F&& f)
{
    db::Query q(banco);
    q.setSql(sql);
    q.bind(parametros);
    q.open();
    for (; !q.eof(); q.next())
        f(q);
}

} // namespace tavrin
