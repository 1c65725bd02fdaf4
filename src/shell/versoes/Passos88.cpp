// Step to version 88: the trigger that keeps the daily cash sums
// (TBCAIXA_SALDODIA) leaves them alone while the transaction's context
// variable TBCAIXA_SALDODIA_ADIADO is set. Thousands of cash rows stored one
// statement each, every one updating the same few daily rows again under its
// own statement savepoint, cost several times the rows themselves; a writer
// that stores a month of rows (the interchange import) sets the variable,
// stores them and adds their sums in one statement before clearing it
// (gravarCaixaSomandoAoFim, src/treasury/LancamentoCaixa.h).
#include "shell/versoes/Passos.h"

namespace tavrin::versoes {

namespace {

const QString kSqlManter = QStringLiteral(R"(
CREATE OR ALTER TRIGGER TBCAIXA_SALDODIA_MANTER FOR TBCAIXA
ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 10
AS
BEGIN
    IF (RDB$GET_CONTEXT('USER_TRANSACTION', 'TBCAIXA_SALDODIA_ADIADO') IS NOT NULL) THEN
        EXIT;
    IF (UPDATING) THEN
        IF (NEW.CODCONTA IS NOT DISTINCT FROM OLD.CODCONTA AND NEW.CHAVE IS NOT DISTINCT FROM OLD.CHAVE
            AND NEW.DATAMOV IS NOT DISTINCT FROM OLD.DATAMOV AND NEW.RD IS NOT DISTINCT FROM OLD.RD
            AND NEW.OE IS NOT DISTINCT FROM OLD.OE AND NEW.DC IS NOT DISTINCT FROM OLD.DC
            AND NEW.TPLANCAMENTO IS NOT DISTINCT FROM OLD.TPLANCAMENTO
            AND NEW.TIPO_LAN_REC IS NOT DISTINCT FROM OLD.TIPO_LAN_REC
            AND NEW.RETENCAO IS NOT DISTINCT FROM OLD.RETENCAO AND NEW.VALOR IS NOT DISTINCT FROM OLD.VALOR) THEN
            EXIT;
    IF (NOT INSERTING) THEN
        EXECUTE PROCEDURE TBCAIXA_SALDODIA_SOMAR(-1, OLD.CODCONTA, OLD.CHAVE, OLD.DATAMOV, OLD.RD, OLD.OE, OLD.DC,
                                                 OLD.TPLANCAMENTO, OLD.TIPO_LAN_REC, OLD.RETENCAO, OLD.VALOR);
    IF (NOT DELETING) THEN
        EXECUTE PROCEDURE TBCAIXA_SALDODIA_SOMAR(1, NEW.CODCONTA, NEW.CHAVE, NEW.DATAMOV, NEW.RD, NEW.OE, NEW.DC,
                                                 NEW.TPLANCAMENTO, NEW.TIPO_LAN_REC, NEW.RETENCAO, NEW.VALOR);
END)");

bool passo88(db::Database& banco)
{
    Atualizador a(banco);
    a.ddl(kSqlManter);
    a.concluir(88, [](db::Transaction&) {});
    return true;
}

} // namespace

void registrarPassos88(std::map<int, PassoVersao>& p)
{
    p[88] = passo88;
}

} // namespace tavrin::versoes
