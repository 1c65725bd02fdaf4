// Step to version 86: indexes that let the cash rows of one commitment and
// the commitments of one procurement's supplier be read up to a competência
// without the competência index. Searches by NEMP (or by procurement and
// supplier) with "MMAA <= :competencia" took the MMAA index as well, whose
// range is nearly the whole year, once per row of the outer search: the
// extra-budget payables and the procurement consultation waited 12-16 s on a
// large year for a few thousand rows. With both columns in one index each
// search reads only its own rows.
#include "shell/versoes/Passos.h"

namespace tavrin::versoes {

namespace {

bool passo86(db::Database& banco)
{
    Atualizador a(banco);
    a.criarIndice(QStringLiteral("IDX_TBCAIXA_NEMP_MMAA"),
                  QStringLiteral("CREATE INDEX IDX_TBCAIXA_NEMP_MMAA ON TBCAIXA (NEMP, MMAA)"));
    a.criarIndice(QStringLiteral("IDX_TBEMPENHO_LICI_FORNEC"),
                  QStringLiteral("CREATE INDEX IDX_TBEMPENHO_LICI_FORNEC ON TBEMPENHO "
                                 "(NUMEROLICI, TPLICI, UND_GESTORA_LICI, FORNECEDOR, MMAA)"));
    a.concluir(86);
    return true;
}

} // namespace

void registrarPassos86(std::map<int, PassoVersao>& p)
{
    p[86] = passo86;
}

} // namespace tavrin::versoes
