// Step to version 91: the revenue rules of event 2 for the dívida ativa of
// the fees for services (taxas pela prestação de serviços) that had none:
// judicial costs and fees, extrajudicial fees and the neighbourhood-impact
// study fee. Their dívida-ativa codes, and those of their fines and
// interest, reached only the fee's own rule (the short reference 1122 or the
// kind's), booking the collection as new revenue and leaving the
// receivable open; they now settle the fees' dívida ativa (112510202) as
// the general fees for services already did, the long-term part first
// moving to short term. The dívida ativa of the servants' and employer's
// contributions to the RPPS (and its fines and interest) fell to the
// contribution's own VPA the same way; it now settles the inscribed
// previdenciary credits (112510600, long term 121110402). As at version 89,
// only the rules a year lacks are added (concluirComRegrasPadrao).
#include "shell/versoes/Passos.h"

namespace tavrin::versoes {

namespace {

bool passo91(db::Database& banco)
{
    Atualizador a(banco);
    concluirComRegrasPadrao(a, 91);
    return true;
}

} // namespace

void registrarPassos91(std::map<int, PassoVersao>& p)
{
    p[91] = passo91;
}

} // namespace tavrin::versoes
