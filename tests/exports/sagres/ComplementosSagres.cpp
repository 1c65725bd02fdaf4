/*
 * Builds one completed database per year on first request and hands the same one to later callers.
 */
#include "ComplementosSagres.h"

#include "AnoGeradoSagres.h"

#include <QTemporaryDir>
#include <map>
#include <memory>

namespace tavrin::test {

db::Database& anoPosicoesSagres(int ano)
{
    // The folder comes first in the pair, so the database is destroyed before its directory.
    static std::map<int, std::pair<std::unique_ptr<QTemporaryDir>, std::unique_ptr<db::Database>>> anos;
    auto& [pasta, banco] = anos[ano];
    if (!banco) {
        pasta = std::make_unique<QTemporaryDir>();
        banco = std::make_unique<db::Database>();
        abrirCopiaAnoGeradoSagres(*banco, pasta->filePath(QStringLiteral("posicoes%1.fdb").arg(ano)), ano);
        complementarRestosETransferencias(*banco, ano);
        // Runs last because it rebuilds the journal up to March, which must include the March
        // transfers just entered.
        complementarDiarioEProposta(*banco, ano);
    }
    return *banco;
}

} // namespace tavrin::test
