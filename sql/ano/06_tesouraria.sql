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
    CONSTRAINT PK_TBCONCILIACAO PRIMARY KEY (CODIGO)
);
CREATE INDEX IDX_TBCONCILIACAO_CONTA_MMAA ON TBCONCILIACAO (PCONTAS, MMAA);
CREATE INDEX IDX_TBCONCILIACAO_MMAA ON TBCONCILIACAO (MMAA);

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
