#include "db/FbClient.h"

#include "db/FalhaBanco.h"

#include <algorithm>
#include <cstring>
#include <vector>

using namespace Firebird;

namespace tavrin::db::fb {

void raise(const FbException& e, const QString& banco, const QString& statement, bool limitedWait)
{
    IStatus* s = e.getStatus();
    char buf[4096];
    util()->formatStatus(buf, sizeof buf, s);
    const intptr_t* v = s->getErrors();
    std::vector<std::intptr_t> codes;
    bool leitura = false;
    for (int i = 0; v[i] != isc_arg_end;) {
        if (v[i] == isc_arg_gds)
            codes.push_back(v[i + 1]);
        // The operation an I/O error names comes first after it: a page read
        // past the end of a file cut short is told as "read" with a text of
        // its own (isc_random) instead of isc_io_read_err.
        if (v[i] == isc_arg_string && !codes.empty() && codes.back() == isc_io_error && i >= 2 &&
            v[i - 2] == isc_arg_gds && std::strcmp(reinterpret_cast<const char*>(v[i + 1]), "read") == 0)
            leitura = true;
        i += v[i] == isc_arg_cstring ? 3 : 2;
    }
    if (leitura && std::find(codes.begin(), codes.end(), isc_io_read_err) == codes.end())
        codes.push_back(isc_io_read_err);
    const int sqlCode = static_cast<int>(isc_sqlcode(v));
    QString msg = QString::fromUtf8(buf).trimmed();
    auto has = [&](std::intptr_t c) { return std::find(codes.begin(), codes.end(), c) != codes.end(); };
    if (limitedWait && !has(DbError::kLockTimeout) && (has(isc_update_conflict) || has(DbError::kLockConflict)))
        codes.push_back(DbError::kLockTimeout);
    if (has(DbError::kLockTimeout))
        msg = kMsgTempoEsperaEsgotado + u'\n' + msg;
    DbError erro(msg, sqlCode, std::move(codes), statement);
    // A damaged file reaches whatever routine read it (an update, an import,
    // an export, a window's list): each shows the error's text, so it is the
    // program's, naming the file.
    if (bancoDanificado(erro))
        throw DbError(msgBancoDanificado(erro, banco), sqlCode, erro.codes(), statement);
    throw erro;
}

} // namespace tavrin::db::fb
