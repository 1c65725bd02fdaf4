#include "execution/TravaPlanoContas.h"

#include "db/Database.h"
#include "core/Interaction.h"
#include "db/DbError.h"

namespace tavrin {

namespace {

const QString kSqlLerTrava = QStringLiteral(R"(select PCONTAS_TRAVADO from TBNOTAS)");
const QString kSqlTravarPlano =
    QStringLiteral(R"(update TBNOTAS set PCONTAS_TRAVADO = 'S' where PCONTAS_TRAVADO = 'N')");
const QString kSqlLiberar = QStringLiteral(R"(update TBNOTAS set PCONTAS_TRAVADO = 'N' where PCONTAS_TRAVADO = 'S')");

// A workstation taking the flag at the same moment holds the row only for
// the instant of its update.
constexpr int kEsperaSegundos = 5;

} // namespace

bool planoContasLivre(db::Database& banco)
{
    try {
        return banco.value(kSqlLerTrava).asString() == QStringLiteral("N");
    } catch (const db::DbError&) {
        return false;
    }
}

bool travarPlanoContas(db::Database& banco)
{
    int linhas = 0;
    try {
        banco.atomically([&](db::Transaction& t) { linhas = banco.execute(kSqlTravarPlano, {}, &t); },
                         db::TransactionOptions::waitAtMost(kEsperaSegundos));
    } catch (const db::DbError&) {
        return false; // the other workstation's update won
    }
    return linhas == 1;
}

void liberarPlanoContas(db::Database& banco)
{
    banco.atomically([&](db::Transaction& t) { banco.execute(kSqlLiberar, {}, &t); },
                     db::TransactionOptions::waitAtMost(kEsperaSegundos));
}

bool executarComPlanoContasTravado(db::Database& banco, const QString& recusa, const std::function<void()>& trabalho)
{
    TravaPlanoContas trava(banco);
    if (!trava.obtida()) {
        ui().error(recusa);
        return false;
    }
    trabalho();
    return true;
}

TravaPlanoContas::TravaPlanoContas(db::Database& banco) : banco_(banco), obtida_(travarPlanoContas(banco))
{}

TravaPlanoContas::~TravaPlanoContas()
{
    if (!obtida_)
        return;
    try {
        liberarPlanoContas(banco_);
    } catch (const std::exception&) {
        // A destructor must not throw; the flag stays for the lock command
        // of the main window to clear.
    }
}

} // namespace tavrin
