// Step to version 78: indexes that keep the daily saves as fast on a full
// year as on an empty one. The next number of a commitment, an annulment, a
// liquidation or a cash row is read from the top of a descending index
// instead of from every row of its table, and a bank or extra-budget account's
// balance reads only that account's rows up to its date.
#include "shell/versoes/Passos.h"

namespace tavrin::versoes {

namespace {

struct Indice {
    const char* nome;
    const char* corpo;
};

const Indice kIndices[] = {
    {"IDX_TBEMPENHO_NEMP_DESC", "CREATE DESCENDING INDEX IDX_TBEMPENHO_NEMP_DESC ON TBEMPENHO (NEMP)"},
    {"IDX_TBESTORNOEMP_EMPENHO", "CREATE INDEX IDX_TBESTORNOEMP_EMPENHO ON TBESTORNOEMP (EMPENHO)"},
    {"IDX_TBESTORNOEMP_CODIGO_DESC", "CREATE DESCENDING INDEX IDX_TBESTORNOEMP_CODIGO_DESC ON TBESTORNOEMP (CODIGO)"},
    {"IDX_TBLIQUIDACAO_CODIGO_DESC", "CREATE DESCENDING INDEX IDX_TBLIQUIDACAO_CODIGO_DESC ON TBLIQUIDACAO (CODIGO)"},
    {"IDX_TBCAIXA_CODIGO_DESC", "CREATE DESCENDING INDEX IDX_TBCAIXA_CODIGO_DESC ON TBCAIXA (CODIGO)"},
    {"IDX_TBCAIXA_CODCONTA_DATAMOV", "CREATE INDEX IDX_TBCAIXA_CODCONTA_DATAMOV ON TBCAIXA (CODCONTA, DATAMOV)"},
    {"IDX_TBCAIXA_CHAVE_DATAMOV", "CREATE INDEX IDX_TBCAIXA_CHAVE_DATAMOV ON TBCAIXA (CHAVE, DATAMOV)"},
};

bool passo78(db::Database& banco)
{
    Atualizador a(banco);
    for (const Indice& i : kIndices)
        a.criarIndice(QString::fromLatin1(i.nome), QString::fromLatin1(i.corpo));
    // The account-and-date indexes serve every search by the account alone.
    a.soltarIndice(QStringLiteral("IDX_TBCAIXA_CODCONTA"));
    a.soltarIndice(QStringLiteral("IDX_TBCAIXA_CHAVE"));
    a.concluir(78);
    return true;
}

} // namespace

void registrarPassos78(std::map<int, PassoVersao>& p)
{
    p[78] = passo78;
}

} // namespace tavrin::versoes
