// Step to version 80: the standard accounting-event rules shipped with the
// system (TBEVENTO_CONTABIL_PADRAO.sql, which a new year database loads with
// its reference tables) reach the years created before them; only the rules
// a year lacks are added (concluirComRegrasPadrao).
#include "shell/versoes/Passos.h"

namespace tavrin::versoes {

namespace {

bool passo80(db::Database& banco)
{
    Atualizador a(banco);
    concluirComRegrasPadrao(a, 80);
    return true;
}

} // namespace

void registrarPassos80(std::map<int, PassoVersao>& p)
{
    p[80] = passo80;
}

} // namespace tavrin::versoes
