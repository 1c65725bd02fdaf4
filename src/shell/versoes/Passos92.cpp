// Step to version 92: the units a withholding account serves (TBRETENCAO_UG)
// no longer go with the account through a cascading foreign key. The import
// of a competência deletes the month's chart accounts and stores them again
// from its files, which do not carry those units: the cascade took every
// unit's withholding links (the payments' withholding grid then empty, for
// units the import did not even concern). The chart registry deletes an
// account's links itself, and the import refuses a set that would leave a
// link without its account.
#include "shell/versoes/Passos.h"

namespace tavrin::versoes {

namespace {

bool passo92(db::Database& banco)
{
    Atualizador a(banco);
    a.soltarRestricao("TBRETENCAO_UG", "FK_TBRETENCAO_UG_TBPCONTAS");
    a.concluir(92);
    return true;
}

} // namespace

void registrarPassos92(std::map<int, PassoVersao>& p)
{
    p[92] = passo92;
}

} // namespace tavrin::versoes
