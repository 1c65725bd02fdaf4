// Step to version 82: the revenue rules of event 2 for every nature of the
// revenue editions the system ships (the 2018 to 2021 structure and the
// current one, with their debt-collection pairs) reach the years that took
// the standard rules before them. As at version 80, only the rules a year
// lacks are added (concluirComRegrasPadrao).
#include "shell/versoes/Passos.h"

namespace tavrin::versoes {

namespace {

bool passo82(db::Database& banco)
{
    Atualizador a(banco);
    concluirComRegrasPadrao(a, 82);
    return true;
}

} // namespace

void registrarPassos82(std::map<int, PassoVersao>& p)
{
    p[82] = passo82;
}

} // namespace tavrin::versoes
