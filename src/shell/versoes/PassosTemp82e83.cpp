// Steps to versions 82 and 83 written elsewhere: here they only write their
// version, so that the chain reaches the steps after them.
#include "shell/versoes/Passos.h"

namespace tavrin::versoes {

namespace {

bool passoVazio(db::Database& banco, int versao)
{
    Atualizador a(banco);
    a.concluir(versao);
    return true;
}

} // namespace

void registrarPassosTemp82e83(std::map<int, PassoVersao>& p)
{
    p[82] = [](db::Database& banco) { return passoVazio(banco, 82); };
    p[83] = [](db::Database& banco) { return passoVazio(banco, 83); };
}

} // namespace tavrin::versoes
