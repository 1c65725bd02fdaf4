#include "db/FbClient.h"

#include "db/FalhaBanco.h"

#include <algorithm>
#include <vector>

using namespace Firebird;

namespace tavrin::db::fb {

void raise(const FbException& e, const QString& statement, bool limitedWait)
{
    IStatus* s = e.getStatus();
    char buf[4096];
    util()->formatStatus(buf, sizeof buf, s);
    const intptr_t* v = s->getErrors();
    std::vector<std::intptr_t> codes;
    for (int i = 0; v[i] != isc_arg_end;) {
        if (v[i] == isc_arg_gds)
            codes.push_back(v[i + 1]);
        i += v[i] == isc_arg_cstring ? 3 : 2;
    }
    const int sqlCode = static_cast<int>(isc_sqlcode(v));
    QString msg = QString::fromUtf8(buf).trimmed();
    auto has = [&](std::intptr_t c) { return std::find(codes.begin(), codes.end(), c) != codes.end(); };
    if (limitedWait && !has(DbError::kLockTimeout) && (has(isc_update_conflict) || has(DbError::kLockConflict)))
        codes.push_back(DbError::kLockTimeout);
    if (has(DbError::kLockTimeout))
        msg = kMsgTempoEsperaEsgotado + u'\n' + msg;
    DbError erro(msg, sqlCode, std::move(codes), statement);
    // A damaged file reaches whatever routine read it (an update, an import,
    // an export): each shows the error's text, so it is the program's.
    if (bancoDanificado(erro))
        throw DbError(kMsgBancoDanificado.arg(erro.gdsCode()), sqlCode, erro.codes(), statement);
    throw erro;
}

} // namespace tavrin::db::fb
