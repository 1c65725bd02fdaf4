-- Year database: treasury. The movements of the bank and cash accounts with
-- the generator and trigger that number them, the bank-reconciliation
-- tables and the movements brought from the previous exercise.
-- Firebird 3, dialect 3. Foreign keys are created later (91_chaves_b.sql),
-- after every table of the year database exists.

-- Numbers TBCAIXA.ID. The year opening empties TBCAIXA and restarts it
-- with 0.
CREATE SEQUENCE GEN_SEQ_CAIXA;

-- One row per treasury movement. The kind is the pair RD / OE:
--   0/0 opening balance;          1/1 budget revenue;
--   1/2 extra-budget revenue;     2/1 payment of a commitment (NEMP);
--   2/2 extra-budget expense, or with NEMP_RP / ANO_RP the payment of a
--       carried-over commitment;  3/3 transfer between accounts;
--   4 with OE 4, 5 or 6: manual accounting entry.
-- For RD 1 to 3, TPLANCAMENTO 1 is an entry and 2 a reversal (counted
-- negative); a reversal carries the reversed row's ID in ESTORNO_ID.
-- Retentions are revenue rows with RETENCAO 'S'. DC ('+'/'-') is the
-- direction of the row for its bank account.
-- The rows of one operation share CODIGO (a payment with its retention
-- rows is deleted by CODIGO), so CODIGO is not unique; ID is, and is filled
-- by the database when the program leaves it empty (trigger INC_SEQUENCIA).
CREATE TABLE TBCAIXA (
    CODIGO              INTEGER       NOT NULL,
    -- counterpart: links the rows of one operation
    CHAVE               INTEGER       NOT NULL,
    -- bank or cash account (TBPCONTAS.CODIGO)
    CODCONTA            INTEGER       NOT NULL,
    TPLANCAMENTO        INTEGER       NOT NULL,
    -- revenue code, or extra-budget code
    CODRECEITA          VARCHAR(10),
    DATAMOV             DATE          NOT NULL,
    -- net of retentions for a commitment payment
    VALOR               NUMERIC(15,2) NOT NULL,
    -- contributor or creditor CPF / CNPJ
    FORNECEDOR          VARCHAR(14),
    RD                  INTEGER       NOT NULL,
    OE                  INTEGER       NOT NULL,
    DC                  VARCHAR(1),
    DOC                 VARCHAR(40),
    -- gross amount of a commitment payment
    VL_EMP              NUMERIC(15,2),
    HISTORICO           VARCHAR(255)  NOT NULL,
    RETENCAO            VARCHAR(1)    NOT NULL,
    CHEQUE              VARCHAR(6),
    SITCHEQUE           VARCHAR(1),
    DTLIBERACAO         DATE,
    -- fonte (TBFONTE.CODIGO)
    TPPAGO              VARCHAR(3),
    DATANF              DATE,
    NUMERONF            VARCHAR(15),
    SERIENF             VARCHAR(12),
    PARCELA             INTEGER,
    -- commitment paid (TBEMPENHO.NEMP)
    NEMP                INTEGER,
    MMAA                VARCHAR(6)    NOT NULL,
    DATACAD             DATE          NOT NULL,
    -- carried-over commitment paid (TBRESTOSAPG.NEMP, ANO)
    NEMP_RP             INTEGER,
    ANO_RP              VARCHAR(4),
    COMPLEMENTO         VARCHAR(50),
    -- SEFIP / DIRF bases
    VIBINSS             NUMERIC(15,2),
    VIBIRRF             NUMERIC(15,2),
    VIBRPPS             NUMERIC(15,2),
    -- automatic-debit document
    DOC_DEBAUT          VARCHAR(11),
    ORIGINALRETIFIC     INTEGER,
    COMPETENCIA_REF     VARCHAR(6),
    OPERADOR            VARCHAR(11)   NOT NULL,
    -- parts paying processed / unprocessed restos a pagar
    VL_PG_RPP           NUMERIC(18,2),
    VL_PG_RPNP          NUMERIC(18,2),
    ANO_REF_EXTRA       VARCHAR(4),
    -- 1 revenue, 3 FUNDEB deduction, 4 deduction of investment yields,
    -- 5 other deductions
    TIPO_LAN_REC        INTEGER,
    NOME_EMITENTE       VARCHAR(15),
    ATRIBUTO_SF_DEB     VARCHAR(1),
    ATRIBUTO_SF_CRED    VARCHAR(1),
    FT_EXERCICIO        INTEGER,
    DETALHE_FT          VARCHAR(4),
    ID                  INTEGER       NOT NULL,
    ESTORNO_ID          INTEGER,
    CO                  VARCHAR(4),
    FONTEORIGEM         VARCHAR(3),
    REF_EXTRA           INTEGER,
    -- ID of the row in the previous exercise
    ID_ANT              INTEGER,
    ANO_RD_EXTRA        VARCHAR(4),
    CONSTRAINT UNQ1_TBCAIXA UNIQUE (ID)
);
CREATE INDEX IDX_TBCAIXA_MMAA ON TBCAIXA (MMAA);
-- a commitment's cash rows up to a competência
CREATE INDEX IDX_TBCAIXA_NEMP_MMAA ON TBCAIXA (NEMP, MMAA);
CREATE INDEX IDX_TBCAIXA_CODIGO ON TBCAIXA (CODIGO);
-- the next cash code is read from the top of this one
CREATE DESCENDING INDEX IDX_TBCAIXA_CODIGO_DESC ON TBCAIXA (CODIGO);
-- an account's balance sums its own rows up to a date
CREATE INDEX IDX_TBCAIXA_CODCONTA_DATAMOV ON TBCAIXA (CODCONTA, DATAMOV);
CREATE INDEX IDX_TBCAIXA_CHAVE_DATAMOV ON TBCAIXA (CHAVE, DATAMOV);
CREATE INDEX IDX_TBCAIXA_DATAMOV ON TBCAIXA (DATAMOV);
CREATE INDEX IDX_TBCAIXA_CODRECEITA ON TBCAIXA (CODRECEITA);
CREATE INDEX IDX_TBCAIXA_ESTORNO_ID ON TBCAIXA (ESTORNO_ID);

-- A row that arrives without an ID (null or 0) takes the next value of
-- GEN_SEQ_CAIXA; an ID given by the program is kept.
SET TERM ^ ;
CREATE TRIGGER INC_SEQUENCIA FOR TBCAIXA
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW.ID IS NULL OR NEW.ID = 0) THEN
        NEW.ID = GEN_ID(GEN_SEQ_CAIXA, 1);
END^
SET TERM ; ^

-- Each account's cash rows summed by day, kept by the trigger below, so a
-- balance adds a few rows per day instead of every row of a busy account. A
-- row counts for CODCONTA (LADO 1) and, when it is another account, for
-- CHAVE (LADO 2, kept apart by OUTRA, its CODCONTA, for the balance limited
-- to a managing unit's accounts). ABERTURA: the opening rows (added on
-- CODCONTA, subtracted on CHAVE), apart by GRUPO, their work group; BANCO:
-- the movements (RD 1 to 3) of the bank view, withheld receipts left out;
-- EXTRA: the movements of the extra view, every row counted and all but
-- transfers inverted.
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
);

SET TERM ^ ;
-- Adds one cash row (SINAL 1) or takes it away (SINAL -1) from the daily
-- sums of its accounts: the same rules as the balance read from the rows. A
-- transfer leaves CODCONTA and enters CHAVE in both views; any other row
-- counts by its effect on the bank, inverted in the extra view. An opening
-- row of no date still counts; a movement of no date does not.
CREATE PROCEDURE TBCAIXA_SALDODIA_SOMAR (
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
END^

-- Keeps TBCAIXA_SALDODIA: a change takes the old row away and adds the new
-- one; a change of none of the columns a balance reads (a renumbering, a
-- history text) leaves the sums alone. A writer that stores many rows at
-- once sets the transaction's TBCAIXA_SALDODIA_ADIADO and adds their sums
-- itself in one statement (see shell/versoes/Passos88.cpp).
CREATE TRIGGER TBCAIXA_SALDODIA_MANTER FOR TBCAIXA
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
END^
SET TERM ; ^

-- Reconciliation items of a bank account: pending differences between the
-- books and the bank statement, per competência.
CREATE TABLE TBCONCILIACAO (
    CODIGO              INTEGER       NOT NULL,
    -- bank account (TBPCONTAS.CODIGO)
    PCONTAS             INTEGER       NOT NULL,
    CHEQUE              VARCHAR(6),
    DOCUMENTO           VARCHAR(11),
    TIPO                CHAR(1)       NOT NULL,
    DESCRICAO           VARCHAR(150)  NOT NULL,
    DTCONCILIACAO       DATE          NOT NULL,
    VALOR               NUMERIC(15,2) NOT NULL,
    MMAA                VARCHAR(6)    NOT NULL,
    DTDOCUMENTO         DATE,
    DATACAD             DATE          NOT NULL,
    OPERADOR            VARCHAR(11)   NOT NULL,
    -- a copy carried over from the previous competência: the item copied
    CODIGO_ORIGEM       INTEGER,
    CONSTRAINT PK_TBCONCILIACAO PRIMARY KEY (CODIGO)
);
CREATE INDEX IDX_TBCONCILIACAO_CONTA_MMAA ON TBCONCILIACAO (PCONTAS, MMAA);
CREATE INDEX IDX_TBCONCILIACAO_MMAA ON TBCONCILIACAO (MMAA);
CREATE INDEX IDX_TBCONCILIACAO_ORIGEM ON TBCONCILIACAO (CODIGO_ORIGEM);

-- Bank-statement lines imported for the reconciliation of an account and
-- competência. A statement may repeat a document number, so there is no
-- key; the lines of an account and month are replaced together.
CREATE TABLE TBCONFCONCILIACAO (
    CODCONTA            INTEGER       NOT NULL,
    DOCUMENTO           VARCHAR(11)   NOT NULL,
    MMAA                VARCHAR(6)    NOT NULL,
    VALOR               NUMERIC(18,2) NOT NULL,
    DATA                DATE          NOT NULL,
    -- debit or credit
    TIPO                VARCHAR(1),
    DATACAD             DATE,
    OPERADOR            VARCHAR(11),
    -- the bank's own entry code and description
    COD_LANCAMENTO      VARCHAR(5),
    DESC_LANCAMENTO     VARCHAR(50)
);
CREATE INDEX IDX_TBCONFCONCILIACAO_CONTA ON TBCONFCONCILIACAO (CODCONTA, MMAA);

-- Movements brought from the previous exercise per account (opening and
-- previous-year amounts).
CREATE TABLE TBMOVEXERCANT (
    CODIGO              INTEGER       NOT NULL,
    -- account (TBPCONTAS.CODIGO)
    PCONTAS             INTEGER,
    MMAA                VARCHAR(6)    NOT NULL,
    TIPO                INTEGER       NOT NULL,
    VL_DEBITO           NUMERIC(18,2),
    VL_CREDITO          NUMERIC(18,2),
    VALOR               NUMERIC(18,2),
    REFERENCIA          VARCHAR(10),
    ANO                 VARCHAR(4),
    UND_GESTORA         VARCHAR(6),
    CONSTRAINT PK_TBMOVEXERCANT PRIMARY KEY (CODIGO)
);
CREATE INDEX IDX_TBMOVEXERCANT_PCONTAS ON TBMOVEXERCANT (PCONTAS);
