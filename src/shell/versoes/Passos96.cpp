// Step to version 96: the sub-elements of each expense element reach the
// years created before a new year database loaded them (TBSUBELEMENTO.sql),
// so the restos a pagar register and the commitment form accept the same
// pairs there too. The file adds only the pairs the year lacks: a
// sub-element the user registered keeps his text, and the step can run
// again from its start.
#include "shell/versoes/Passos.h"

namespace tavrin::versoes {

namespace {

bool passo96(db::Database& banco)
{
    Atualizador a(banco);
    a.concluir(96, [&](db::Transaction& t) { a.script(t, QStringLiteral("TBSUBELEMENTO.sql")); });
    return true;
}

} // namespace

void registrarPassos96(std::map<int, PassoVersao>& p)
{
    p[96] = passo96;
}

} // namespace tavrin::versoes
