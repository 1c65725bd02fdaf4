// Step to version 79: each account's cash rows summed by day
// (TBCAIXA_SALDODIA), kept by a trigger of TBCAIXA, so an account's balance
// adds a few rows per day: the bank balance a cash save checks under the
// treasury lock no longer reads a busy account's whole year. The step fills
// the sums from the rows already there, through the same procedure the
// trigger calls.
#include "shell/versoes/Passos.h"

namespace tavrin::versoes {

namespace {

// One row per account, day, side, other account and group. LADO 1 sums cash rows that name the
// account in CODCONTA, with OUTRA 0; LADO 2 sums those that name it in CHAVE, with OUTRA holding
// their CODCONTA. Key columns cannot be null, so 0 stands for a missing value. The sums are wider
// than the NUMERIC(15,2) of a single VALOR.
const QString kSqlTabela = QStringLiteral(R"(
CREATE TABLE TBCAIXA_SALDODIA (
    CONTA               INTEGER       NOT NULL,
    DATAMOV             DATE          NOT NULL,
    LADO                SMALLINT      NOT NULL,
    OUTRA               INTEGER       NOT NULL,
    GRUPO               INTEGER       NOT NULL,
    ABERTURA            NUMERIC(18,2) DEFAULT 0 NOT NULL,
    BANCO               NUMERIC(18,2) DEFAULT 0 NOT NULL,
    EXTRA               NUMERIC(18,2) DEFAULT 0 NOT NULL,
    CONSTRAINT PK_TBCAIXA_SALDODIA PRIMARY KEY (CONTA, DATAMOV, LADO, OUTRA, GRUPO)
))");

// Adds one cash row to the sums, or takes it out when SINAL is -1, once for each account it names.
// If CHAVE equals CODCONTA, side 2 is skipped so the row counts once. With RD 3, VALOR 100,
// CODCONTA 5, CHAVE 8 and RETENCAO 'N', account 5 gets BANCO and EXTRA -100 and account 8 gets
// +100. Any other RETENCAO, null included, zeroes BANCO but keeps EXTRA. Openings (RD 0, OE 0)
// without a date go to 1900-01-01; other undated rows and RD 4 add nothing.
const QString kSqlSomar = QStringLiteral(R"(
CREATE OR ALTER PROCEDURE TBCAIXA_SALDODIA_SOMAR (
    SINAL INTEGER, CODCONTA INTEGER, CHAVE INTEGER, DATAMOV DATE, RD INTEGER, OE INTEGER, DC VARCHAR(1),
    TPLANCAMENTO INTEGER, TIPO_LAN_REC INTEGER, RETENCAO VARCHAR(1), VALOR NUMERIC(15,2))
AS
DECLARE LADO SMALLINT = 1;
DECLARE CONTA INTEGER;
DECLARE OUTRA INTEGER;
DECLARE GRUPO INTEGER;
DECLARE DIA DATE;
DECLARE ABERTURA NUMERIC(18,2);
DECLARE BANCO NUMERIC(18,2);
DECLARE EXTRA NUMERIC(18,2);
BEGIN
    DIA = coalesce(DATAMOV, date '1900-01-01');
    GRUPO = CASE WHEN RD = 0 AND OE = 0 THEN coalesce(TPLANCAMENTO, 0) ELSE 0 END;
    WHILE (LADO <= 2) DO
    BEGIN
        CONTA = CASE WHEN LADO = 1 THEN CODCONTA WHEN CHAVE IS DISTINCT FROM CODCONTA THEN CHAVE END;
        OUTRA = CASE WHEN LADO = 1 THEN 0 ELSE coalesce(CODCONTA, 0) END;
        ABERTURA = 0;
        BANCO = 0;
        EXTRA = 0;
        IF (RD = 0 AND OE = 0) THEN
            ABERTURA = CASE WHEN CODCONTA = CONTA THEN VALOR ELSE -VALOR END;
        ELSE IF (RD NOT IN (0, 4) AND DATAMOV IS NOT NULL) THEN
        BEGIN
            IF (RD = 3) THEN
            BEGIN
                BANCO = CASE WHEN CODCONTA = CONTA THEN -VALOR ELSE VALOR END;
                EXTRA = BANCO;
            END
            ELSE
            BEGIN
                BANCO = CASE WHEN DC = '+' THEN
                                  CASE WHEN (OE = 2 AND TPLANCAMENTO = 1) OR (OE = 1 AND TPLANCAMENTO = 1 AND TIPO_LAN_REC = 1)
                                            OR (OE = 1 AND TPLANCAMENTO = 2 AND TIPO_LAN_REC > 1) THEN VALOR ELSE -VALOR END
                             WHEN TPLANCAMENTO = 1 THEN -VALOR
                             WHEN TPLANCAMENTO = 2 THEN VALOR
                             ELSE 0 END;
                EXTRA = -BANCO;
            END
            IF (RETENCAO IS DISTINCT FROM 'N') THEN
                BANCO = 0;
        END
        ABERTURA = SINAL * coalesce(ABERTURA, 0);
        BANCO = SINAL * coalesce(BANCO, 0);
        EXTRA = SINAL * coalesce(EXTRA, 0);
        IF (CONTA IS NOT NULL AND (ABERTURA <> 0 OR BANCO <> 0 OR EXTRA <> 0)) THEN
        BEGIN
            UPDATE TBCAIXA_SALDODIA SET ABERTURA = ABERTURA + :ABERTURA, BANCO = BANCO + :BANCO,
                   EXTRA = EXTRA + :EXTRA
             WHERE CONTA = :CONTA AND DATAMOV = :DIA AND LADO = :LADO AND OUTRA = :OUTRA AND GRUPO = :GRUPO;
            IF (ROW_COUNT = 0) THEN
                INSERT INTO TBCAIXA_SALDODIA (CONTA, DATAMOV, LADO, OUTRA, GRUPO, ABERTURA, BANCO, EXTRA)
                VALUES (:CONTA, :DIA, :LADO, :OUTRA, :GRUPO, :ABERTURA, :BANCO, :EXTRA);
        END
        LADO = LADO + 1;
    END
END)");

// Treats a change as taking out the old row and adding the new one, so moving a row from one day
// to another corrects both days. An update that touches none of the ten columns the procedure
// reads leaves early; IS NOT DISTINCT FROM counts two nulls as equal, which "=" would not. A
// column newly used by the procedure must join this comparison, or changes to it would not reach
// the sums.
const QString kSqlManter = QStringLiteral(R"(
CREATE OR ALTER TRIGGER TBCAIXA_SALDODIA_MANTER FOR TBCAIXA
ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 10
AS
BEGIN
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

// Calls the procedure with +1 for each cash row. It only adds, so it needs an empty
// TBCAIXA_SALDODIA to give right totals.
const QString kSqlPreencher = QStringLiteral(R"(
execute block as
declare CODCONTA integer; declare CHAVE integer; declare DATAMOV date; declare RD integer; declare OE integer;
declare DC varchar(1); declare TPLANCAMENTO integer; declare TIPO_LAN_REC integer; declare RETENCAO varchar(1);
declare VALOR numeric(15,2);
begin
  for select CODCONTA, CHAVE, DATAMOV, RD, OE, DC, TPLANCAMENTO, TIPO_LAN_REC, RETENCAO, VALOR from TBCAIXA
      into CODCONTA, CHAVE, DATAMOV, RD, OE, DC, TPLANCAMENTO, TIPO_LAN_REC, RETENCAO, VALOR do
    execute procedure TBCAIXA_SALDODIA_SOMAR(1, CODCONTA, CHAVE, DATAMOV, RD, OE, DC, TPLANCAMENTO, TIPO_LAN_REC,
                                             RETENCAO, VALOR);
end)");

// Table, procedure and trigger are created in this order because each names the one before it.
// CREATE OR ALTER lets the last two be repeated on a second run.
bool passo79(db::Database& banco)
{
    Atualizador a(banco);
    a.criarTabela(QStringLiteral("TBCAIXA_SALDODIA"), kSqlTabela);
    a.ddl(kSqlSomar);
    a.ddl(kSqlManter);
    // From the start on every run: the sums of a run that stopped halfway go.
    a.concluir(79, [&](db::Transaction& t) {
        // The trigger is already active here, so cash rows saved since its creation may have sums
        // of their own. Without the delete, the fill would count them again and turn a 100 into
        // 200. Both statements use the transaction t, so the emptying and the refill stand or fall
        // together.
        banco.execute(QStringLiteral("delete from TBCAIXA_SALDODIA"), {}, &t);
        banco.executeRaw(kSqlPreencher, t);
    });
    return true;
}

} // namespace

void registrarPassos79(std::map<int, PassoVersao>& p)
{
    p[79] = passo79;
}

} // namespace tavrin::versoes
