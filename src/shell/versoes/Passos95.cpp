// Step to version 95: the standard revenue rules of the RPPS contributions
// of the 2018-2021 revenue structure read 1218.02 (the military servants'
// contribution) as the employer's and 1218.03 (the employer's) as the
// retired servants', the opposite of the RPPS annexes, which read 1218.01
// and 1218.02 as the servants' and 1218.03 and 1218.04 as the employer's.
// A year kept before booked its employer's contributions as the retired
// servants' VPA. The two shipped rules now read 1218.03 as the employer's
// contribution (421120101) and 1218.01.2 as the retired servant's
// (421110202), as new years ship them; a rule the user changed (its
// accounts, or no longer standard) stays as it is. The journal takes the
// new reading at its next rebuild.
#include "shell/versoes/Passos.h"

namespace tavrin::versoes {

namespace {

// The shipped rule of `de`, credited to `conta`, now reads `para`, unless
// the year already has that rule.
const QString kSqlRelerRegra = QStringLiteral(R"(
update TBEVENTO_CONTABIL r set r.REFERENCIA = :para
 where r.EVENTO = 2 and r.PADRAO = 'S' and r.REFERENCIA = :de
   and r.CONTA_DEB = '111110200' and r.CONTA_CRED = :conta
   and not exists (select 1 from TBEVENTO_CONTABIL e
                    where e.EVENTO = 2 and e.REFERENCIA = :para
                      and e.CONTA_DEB = '111110200' and e.CONTA_CRED = :conta))");

bool passo95(db::Database& banco)
{
    Atualizador a(banco);
    a.concluir(95, [&](db::Transaction& t) {
        // The retired servant's first: it frees 1218031 for the employer's.
        a.exec(t, kSqlRelerRegra, {{"de", "1218031"}, {"para", "1218012"}, {"conta", "421110202"}});
        a.exec(t, kSqlRelerRegra, {{"de", "1218021"}, {"para", "1218031"}, {"conta", "421120101"}});
    });
    return true;
}

} // namespace

void registrarPassos95(std::map<int, PassoVersao>& p)
{
    p[95] = passo95;
}

} // namespace tavrin::versoes
