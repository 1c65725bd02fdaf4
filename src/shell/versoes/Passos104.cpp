// Step to version 104: the revenue annexes head a code of the 2018-2021
// structure with its parent levels, and the levels that structure had and the
// later federal table lacks (1.7.1.8 and 1.7.2.8 above the FPM and the ICMS,
// among others) were missing: the headings read "Receita não cadastrada na
// tabela de receita...". The step loads the levels file again, which adds
// only the levels a year lacks; a code the user registered stays as it is.
#include "shell/versoes/Passos.h"

namespace tavrin::versoes {

namespace {

bool passo104(db::Database& banco)
{
    Atualizador a(banco);
    a.concluir(104, [&](db::Transaction& t) { a.script(t, QStringLiteral("TBReceita_Niveis_V2.sql")); });
    return true;
}

} // namespace

void registrarPassos104(std::map<int, PassoVersao>& p)
{
    p[104] = passo104;
}

} // namespace tavrin::versoes
