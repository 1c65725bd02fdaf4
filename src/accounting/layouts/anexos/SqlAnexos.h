#pragma once
// What the package layouts' queries share: the sign of a treasury row, a
// query opened with its parameters, and the data module the balance
// functions work through.
#include "db/Query.h"
#include "shell/TdmRelFinanceiro.h"

namespace tavrin::anexos {

// Entries count positive, reversals negative (a tbCaixa row aliased c).
inline const QString kSinal = QStringLiteral("(case when c.TPLANCAMENTO = 1 then 1 else -1 end)");

inline db::Query abrir(db::Database& banco, const QString& sql, const db::Params& p)
{
    db::Query q(banco);
    q.setSql(sql);
    q.bind(p);
    q.open();
    return q;
}

// The balance functions' data module: the one in use, or one for this call.
inline std::shared_ptr<TdmRelFinanceiro> moduloSaldos(db::Database& banco)
{
    return db::sharedModule<TdmRelFinanceiro>(banco);
}

} // namespace tavrin::anexos
