// Step to version 77: the commitments one multiple-commitment run stores
// share a marker, so that a run stopped half-way can be found again and
// finished or undone. Rows stored before this version stay unmarked.
#include "shell/versoes/Passos.h"

namespace tavrin::versoes {

namespace {

bool passo77(db::Database& banco)
{
    Atualizador a(banco);
    a.adicionarColuna("TBEMPENHO", "LOTE_MULTIPLO", "INTEGER");
    a.concluir(77);
    return true;
}

} // namespace

void registrarPassos77(std::map<int, PassoVersao>& p)
{
    p[77] = passo77;
}

} // namespace tavrin::versoes
