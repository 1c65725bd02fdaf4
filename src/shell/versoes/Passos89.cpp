// Step to version 89: the revenue rules of event 2 for the dívida-ativa,
// fine and interest natures of every tax the shipped revenue editions
// carry. Collecting a tax's dívida ativa, or the fines and interest of its
// dívida ativa, settles the receivable registered when the debt was
// inscribed (the short-term credit, which first takes the long-term part);
// before this only IPTU, ITBI and ISS had those pairs, and the other codes
// fell back to the tax's own revenue rule, booking the collection as new
// revenue and leaving the receivable open. The fines and interest of a tax
// paid late, with no receivable behind them, go to the tax's fines and
// interest VPA instead of the tax's own. As at version 82, only the rules a
// year lacks are added (concluirComRegrasPadrao).
#include "shell/versoes/Passos.h"

namespace tavrin::versoes {

namespace {

bool passo89(db::Database& banco)
{
    Atualizador a(banco);
    concluirComRegrasPadrao(a, 89);
    return true;
}

} // namespace

void registrarPassos89(std::map<int, PassoVersao>& p)
{
    p[89] = passo89;
}

} // namespace tavrin::versoes
