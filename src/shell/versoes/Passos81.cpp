// Step to version 81: the journal keeps only the indexes its readers use,
// the account with its competência (one account, a list or a prefix of
// accounts over a period) and the competência alone. No reader filters by
// the line number, the chart accounts or the managing unit alone, and every
// journal rebuild, which writes the whole year again, paid for those four.
#include "shell/versoes/Passos.h"

namespace tavrin::versoes {

namespace {

const char* const kIndicesSemLeitor[] = {"IDX_TBLANCONTABIL_NUMERO", "IDX_TBLANCONTABIL_PCONTAS",
                                         "IDX_TBLANCONTABIL_PCONTAS_EXTRA", "IDX_TBLANCONTABIL_UND_GESTORA"};

bool passo81(db::Database& banco)
{
    Atualizador a(banco);
    for (const char* nome : kIndicesSemLeitor)
        a.soltarIndice(QString::fromLatin1(nome));
    a.concluir(81);
    return true;
}

} // namespace

void registrarPassos81(std::map<int, PassoVersao>& p)
{
    p[81] = passo81;
}

} // namespace tavrin::versoes
