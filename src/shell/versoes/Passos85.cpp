// Step to version 85: the control row records which connection holds each
// of its two working flags (the journal-rebuild lock and the server backup's
// state), so that a flag left taken by a program that was killed is taken
// over by the next workstation instead of blocking every later rebuild or
// backup. A trigger forgets the holder whenever a flag is freed.
#include "shell/versoes/Passos.h"

namespace tavrin::versoes {

namespace {

const QString kSqlGatilho = QStringLiteral(R"(
CREATE OR ALTER TRIGGER TBNOTAS_TRAVAS_DONO FOR TBNOTAS
ACTIVE BEFORE INSERT OR UPDATE POSITION 0
AS
BEGIN
    IF (NEW.PCONTAS_TRAVADO = 'N') THEN
        NEW.PCONTAS_TRAVADO_CONEXAO = NULL;
    IF (coalesce(NEW.SITUACAO_BK, 0) = 0) THEN
        NEW.SITUACAO_BK_CONEXAO = NULL;
END)");

bool passo85(db::Database& banco)
{
    Atualizador a(banco);
    a.adicionarColuna(QStringLiteral("TBNOTAS"), QStringLiteral("PCONTAS_TRAVADO_CONEXAO"), QStringLiteral("BIGINT"));
    a.adicionarColuna(QStringLiteral("TBNOTAS"), QStringLiteral("SITUACAO_BK_CONEXAO"), QStringLiteral("BIGINT"));
    a.ddl(kSqlGatilho);
    a.concluir(85);
    return true;
}

} // namespace

void registrarPassos85(std::map<int, PassoVersao>& p)
{
    p[85] = passo85;
}

} // namespace tavrin::versoes
