// Step to version 84: the lists the chart of accounts and the liquidation
// choose from reach the years created before a new year database loaded
// them: the PCASP groups of the entity's accounts (TBGRUPOPCASP.sql, every
// group the chart names) and the kinds of fiscal document (TBTIPO_NF.sql).
// Both files add only what the year lacks, so a group or a kind the user
// registered keeps his text, and the step can run again from its start.
#include "shell/versoes/Passos.h"

namespace tavrin::versoes {

namespace {

bool passo84(db::Database& banco)
{
    Atualizador a(banco);
    a.concluir(84, [&](db::Transaction& t) {
        a.script(t, QStringLiteral("TBGRUPOPCASP.sql"));
        a.script(t, QStringLiteral("TBTIPO_NF.sql"));
    });
    return true;
}

} // namespace

void registrarPassos84(std::map<int, PassoVersao>& p)
{
    p[84] = passo84;
}

} // namespace tavrin::versoes
