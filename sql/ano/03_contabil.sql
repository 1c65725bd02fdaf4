-- Year database: the entity's accounts, the national chart of accounts
-- (PCASP) with its groups and MSC templates, the older chart tables, the
-- per-account tables, the accounting events with their rules and the journal.
-- Firebird 3, dialect 3.

-- The entity's own accounts, each with a reduced integer code used by the
-- treasury rows and the journal: bank accounts ('1'), revenue accounts ('2',
-- one per budget revenue code in NREC), expense, deduction, extra-budget and
-- inter-body accounts.
CREATE TABLE TBPCONTAS (
    CODIGO             INTEGER        NOT NULL,
    CODCONTA           VARCHAR(11)    NOT NULL,
    CONTABIL_PCASP     VARCHAR(9),
    GRUPOPCASP         VARCHAR(5),
    DESCRICAO          VARCHAR(50)    NOT NULL,
    ACEITALAN          VARCHAR(1)     NOT NULL,
    -- 0 budget, 1 extra-budget, 4 restos a pagar of the previous year, 5 of other years
    EXTRAORC           INTEGER        NOT NULL,
    RPEXERCICIO        VARCHAR(1),
    BANCO              VARCHAR(3),
    AGENCIA            VARCHAR(6),
    CONTA              VARCHAR(12),
    NS                 VARCHAR(1)     NOT NULL,
    CA                 VARCHAR(1)     NOT NULL,
    -- work group of a bank account (compared with TBORGAO.GRUPO_CONT)
    GRUPO_CONTA        INTEGER,
    SAGRESREC          VARCHAR(8),
    SAGRESDESP         VARCHAR(8),
    TIPOCONTA          VARCHAR(1)     NOT NULL,
    TRANSFERENCIA      INTEGER        NOT NULL,
    DATACAD            DATE           NOT NULL,
    NREC               VARCHAR(10),
    -- '0' none, '1' ISS, '2' IRRF, '3' INSS, '4' own pension scheme, '5' other
    RETENCAO           VARCHAR(1)     NOT NULL,
    FUNCAO             VARCHAR(2),
    VALORANTC          NUMERIC(15,2),
    VALORANTD          NUMERIC(15,2),
    VANOD              NUMERIC(15,2),
    VANOC              NUMERIC(15,2),
    DEBITO             NUMERIC(15,2),
    CREDITO            NUMERIC(15,2),
    BIMESTREDEB        NUMERIC(15,2),
    BIMESTRECRE        NUMERIC(15,2),
    MMAA               VARCHAR(6)     NOT NULL,
    TPESPECIAL         INTEGER        NOT NULL,
    CODCONTARPPS       VARCHAR(11),
    UG_SAGRES          VARCHAR(6),
    ANO_RP             VARCHAR(4),
    VCANCELAMENTODEB   NUMERIC(15,2),
    VCANCELAMENTOCRED  NUMERIC(15,2),
    OPERADOR           VARCHAR(11)    NOT NULL,
    TIPO_RETENCAO      INTEGER,
    -- reduced code of the same account in the previous exercise
    COD_EXERCANT       INTEGER        NOT NULL,
    TIPO_CC            INTEGER,
    -- COVID-19 kind of a bank account: '0' none, '1' to '6' the measures
    COVID              VARCHAR(1)     DEFAULT '0',
    CONVENIO           VARCHAR(8),
    CONSTRAINT PK_TBPCONTAS PRIMARY KEY (CODIGO)
);
CREATE INDEX IDX_TBPCONTAS_CODCONTA ON TBPCONTAS (CODCONTA);
CREATE INDEX IDX_TBPCONTAS_TIPOCONTA ON TBPCONTAS (TIPOCONTA);
CREATE INDEX IDX_TBPCONTAS_NREC ON TBPCONTAS (NREC);
CREATE INDEX IDX_TBPCONTAS_GRUPOPCASP ON TBPCONTAS (GRUPOPCASP);

-- National chart of accounts (PCASP) of the exercise; replaced as a whole
-- when a new federal chart is loaded.
CREATE TABLE TBCONTABIL_PCASP (
    CODIGO        VARCHAR(9)    NOT NULL,
    DESCRICAO     VARCHAR(200)  NOT NULL,
    FUNCAO        VARCHAR(500)  NOT NULL,
    -- 'S' the account takes entries
    ESCRITURACAO  VARCHAR(1)    NOT NULL,
    NATUREZA      VARCHAR(1)    NOT NULL,
    TIPO_CC       INTEGER,
    -- 'F' financial, 'P' permanent, 'X' either
    ATRIBUTO_SF   VARCHAR(1),
    ANO_CRIACAO   VARCHAR(4)    NOT NULL,
    RPPS          VARCHAR(1)    NOT NULL,
    STATUS        VARCHAR(1),
    CONSTRAINT PK_TBCONTABIL_PCASP PRIMARY KEY (CODIGO)
);

-- Groups of PCASP accounts used to group the entity's accounts.
CREATE TABLE TBGRUPOPCASP (
    CODIGO     VARCHAR(5)   NOT NULL,
    DESCRICAO  VARCHAR(50)  NOT NULL,
    CONSTRAINT PK_TBGRUPOPCASP PRIMARY KEY (CODIGO)
);

-- MSC templates: the information complements each account carries, per
-- year and layout version.
CREATE TABLE TBTEMPLATE_MSC (
    CODIGO  VARCHAR(10)  NOT NULL,
    IC1     VARCHAR(2),
    IC2     VARCHAR(2),
    IC3     VARCHAR(2),
    IC4     VARCHAR(2),
    IC5     VARCHAR(2),
    IC6     VARCHAR(2),
    IC7     VARCHAR(2),
    ANO     VARCHAR(4)   NOT NULL,
    VERSAO  INTEGER      NOT NULL
);
CREATE INDEX IDX_TBTEMPLATE_MSC_CODIGO ON TBTEMPLATE_MSC (CODIGO, ANO);

-- The entity's older chart of accounts (eleven-character codes) with its
-- accumulated totals, read by the trial balance and the annual reports.
CREATE TABLE TBCONTABIL (
    CODCONTA           VARCHAR(11)    NOT NULL,
    DESCRICAO          VARCHAR(50)    NOT NULL,
    TIPOCONTA          VARCHAR(1)     NOT NULL,
    TSC                VARCHAR(1)     NOT NULL,
    DATACAD            DATE           NOT NULL,
    NS                 VARCHAR(1)     NOT NULL,
    MMAA               VARCHAR(6)     NOT NULL,
    ACEITALAN          VARCHAR(1)     NOT NULL,
    DESCFUNCAO         VARCHAR(255)   NOT NULL,
    VANOD              NUMERIC(15,2),
    VANOC              NUMERIC(15,2),
    VALORANTD          NUMERIC(15,2),
    VALORANTC          NUMERIC(15,2),
    DEBITO             NUMERIC(15,2),
    CREDITO            NUMERIC(15,2),
    BIMESTREDEB        NUMERIC(15,2),
    BIMESTRECRE        NUMERIC(15,2),
    FUNDEF1            NUMERIC(15,2),
    FUNDEF12           NUMERIC(15,2),
    FUNDEF2            NUMERIC(15,2),
    FUNDEF21           NUMERIC(15,2),
    FUNDANTD           NUMERIC(15,2),
    FUNDANTC           NUMERIC(15,2),
    FUNDANTD1          NUMERIC(15,2),
    FUNDANTC1          NUMERIC(15,2),
    DEBITOP            NUMERIC(15,2),
    CREDITOP           NUMERIC(15,2),
    VCANCELAMENTODEB   NUMERIC(15,2),
    VCANCELAMENTOCRED  NUMERIC(15,2),
    OPERADOR           VARCHAR(11)    NOT NULL,
    CONSTRAINT PK_TBCONTABIL PRIMARY KEY (CODCONTA)
);

-- Chart of accounts of the own pension scheme (RPPS).
CREATE TABLE TBCONTABILRPPS (
    CODCONTA           VARCHAR(11)    NOT NULL,
    DESCRICAO          VARCHAR(50)    NOT NULL,
    TIPOCONTA          VARCHAR(1)     NOT NULL,
    TSC                VARCHAR(1)     NOT NULL,
    DATACAD            DATE           NOT NULL,
    NS                 VARCHAR(1)     NOT NULL,
    MMAA               VARCHAR(6)     NOT NULL,
    ACEITALAN          VARCHAR(1)     NOT NULL,
    DESCFUNCAO         VARCHAR(255)   NOT NULL,
    VANOD              NUMERIC(15,2),
    VANOC              NUMERIC(15,2),
    VALORANTD          NUMERIC(15,2),
    VALORANTC          NUMERIC(15,2),
    DEBITO             NUMERIC(15,2),
    CREDITO            NUMERIC(15,2),
    BIMESTREDEB        NUMERIC(15,2),
    BIMESTRECRE        NUMERIC(15,2),
    DEBITOP            NUMERIC(15,2),
    CREDITOP           NUMERIC(15,2),
    VCANCELAMENTODEB   NUMERIC(15,2),
    VCANCELAMENTOCRED  NUMERIC(15,2),
    OPERADOR           VARCHAR(11)    NOT NULL,
    CONSTRAINT PK_TBCONTABILRPPS PRIMARY KEY (CODCONTA)
);

-- Fontes a bank account may move ('S' offered in the forms, 'N' kept only).
CREATE TABLE TBTPPAGO (
    PCONTAS  INTEGER     NOT NULL,
    TPPAGO   CHAR(3)     NOT NULL,
    ATIVA    VARCHAR(1),
    CONSTRAINT PK_TBTPPAGO PRIMARY KEY (PCONTAS, TPPAGO)
);

-- Retention accounts enabled for each managing unit.
CREATE TABLE TBRETENCAO_UG (
    PCONTAS      INTEGER     NOT NULL,
    UND_GESTORA  VARCHAR(6)  NOT NULL,
    CONSTRAINT PK_TBRETENCAO_UG PRIMARY KEY (PCONTAS, UND_GESTORA)
);
CREATE INDEX IDX_TBRETENCAO_UG_UND_GESTORA ON TBRETENCAO_UG (UND_GESTORA);

-- Revenue codes a bank account receives, per year and managing unit.
CREATE TABLE TBRECEITACONTA (
    CONTA        INTEGER      NOT NULL,
    RECEITA      VARCHAR(10)  NOT NULL,
    ANO          VARCHAR(4)   NOT NULL,
    UND_GESTORA  VARCHAR(6)   NOT NULL,
    CONSTRAINT PK_TBRECEITACONTA PRIMARY KEY (CONTA, RECEITA, ANO, UND_GESTORA)
);
CREATE INDEX IDX_TBRECEITACONTA_RECEITA ON TBRECEITACONTA (RECEITA, UND_GESTORA);

-- Extra-budget revenue and expense codes.
CREATE TABLE TBRECDESP_EXTRA (
    CODIGO  VARCHAR(8)   NOT NULL,
    DESCR   VARCHAR(70)  NOT NULL,
    TIPO    INTEGER      NOT NULL,
    CONSTRAINT PK_TBRECDESP_EXTRA PRIMARY KEY (CODIGO, TIPO)
);

-- Accounting events: kinds of operational fact that produce journal lines.
CREATE TABLE TBEVENTO (
    CODIGO     INTEGER      NOT NULL,
    DESCRICAO  VARCHAR(80)  NOT NULL,
    CONSTRAINT PK_TBEVENTO PRIMARY KEY (CODIGO)
);

-- Debit and credit rules of the accounting events. REFERENCIA is the leading
-- part of the classification code a rule applies to ('0000000000': every
-- record of the event); the longest matching reference wins.
CREATE TABLE TBEVENTO_CONTABIL (
    CODIGO      INTEGER      NOT NULL,
    EVENTO      INTEGER      NOT NULL,
    CONTA_DEB   VARCHAR(9)   NOT NULL,
    CONTA_CRED  VARCHAR(9)   NOT NULL,
    REFERENCIA  VARCHAR(10)  NOT NULL,
    -- 'S' standard rule shipped with the system, 'N' entered by the user
    PADRAO      VARCHAR(1)   NOT NULL,
    DATACAD     DATE         NOT NULL,
    OPERADOR    VARCHAR(11)  NOT NULL,
    CONSTRAINT PK_TBEVENTO_CONTABIL PRIMARY KEY (CODIGO)
);
CREATE INDEX IDX_TBEVENTO_CONTABIL_EVENTO ON TBEVENTO_CONTABIL (EVENTO);

-- The journal: one line per debit or credit, rebuilt by the accounting engine
-- from the operational tables (month 00 holds the opening lines). The rebuild
-- deletes and rewrites the year; the reports read it by account (one, a list
-- or a prefix) with the competência, or by competência, and by nothing else,
-- hence only the two indexes below: every further index slows each rebuild.
-- Line numbers restart per month block, so NUMERO is not declared unique.
CREATE TABLE TBLANCONTABIL (
    NUMERO         BIGINT         NOT NULL,
    CONTABIL       VARCHAR(15)    NOT NULL,
    DATA           DATE           NOT NULL,
    -- 1 ordinary, 2 reversal
    TIPO           INTEGER        NOT NULL,
    -- 1 opening, 2 monthly, 3 closing
    TPMOVIMENTO    INTEGER        NOT NULL,
    HISTORICO      VARCHAR(300)   NOT NULL,
    REFERENCIA     VARCHAR(30),
    -- 1 debit, 2 credit
    DC             INTEGER        NOT NULL,
    VALOR          NUMERIC(18,2)  NOT NULL,
    -- '1' extra-budget movement, '2' not
    EXTRA          VARCHAR(1)     NOT NULL,
    PCONTAS        INTEGER,
    MMAA           VARCHAR(6),
    PAR            INTEGER,
    UND_GESTORA    VARCHAR(6),
    PCONTAS_EXTRA  INTEGER,
    DIARIO_FIN     BIGINT,
    CLASSIFIC_DO   VARCHAR(50),
    MSC_PO         VARCHAR(10),
    MSC_FP         VARCHAR(10),
    MSC_DC         VARCHAR(10),
    MSC_FR         VARCHAR(10),
    MSC_CF         VARCHAR(4),
    MSC_NR         VARCHAR(10),
    MSC_ND         VARCHAR(10),
    MSC_FS         VARCHAR(10),
    MSC_AI         VARCHAR(10),
    MSC_ES         VARCHAR(10),
    MSC_CO         VARCHAR(4),
    -- the items (one bit per MSC tag, PO 1 to ES 512) the MSC template kept
    -- when the MSC validation last brought this line's columns in line; null
    -- while it has not since the line was written or its columns changed
    MSC_VALIDADO   SMALLINT
);
CREATE INDEX IDX_TBLANCONTABIL_MMAA ON TBLANCONTABIL (MMAA);
CREATE INDEX IDX_TBLANCONTABIL_CONTABIL ON TBLANCONTABIL (CONTABIL, MMAA);

-- A line whose account or MSC columns are changed by anything but the MSC
-- validation (which sets MSC_VALIDADO in the same statement) is validated
-- again by the next one.
SET TERM ^ ;
CREATE TRIGGER TBLANCONTABIL_MSC_VALIDADO FOR TBLANCONTABIL
ACTIVE BEFORE UPDATE POSITION 0
AS
BEGIN
    IF (NEW.MSC_VALIDADO IS NOT DISTINCT FROM OLD.MSC_VALIDADO AND
        (NEW.CONTABIL IS DISTINCT FROM OLD.CONTABIL OR NEW.MSC_PO IS DISTINCT FROM OLD.MSC_PO OR
         NEW.MSC_FP IS DISTINCT FROM OLD.MSC_FP OR NEW.MSC_DC IS DISTINCT FROM OLD.MSC_DC OR
         NEW.MSC_FR IS DISTINCT FROM OLD.MSC_FR OR NEW.MSC_CF IS DISTINCT FROM OLD.MSC_CF OR
         NEW.MSC_NR IS DISTINCT FROM OLD.MSC_NR OR NEW.MSC_ND IS DISTINCT FROM OLD.MSC_ND OR
         NEW.MSC_FS IS DISTINCT FROM OLD.MSC_FS OR NEW.MSC_AI IS DISTINCT FROM OLD.MSC_AI OR
         NEW.MSC_ES IS DISTINCT FROM OLD.MSC_ES OR NEW.MSC_CO IS DISTINCT FROM OLD.MSC_CO)) THEN
        NEW.MSC_VALIDADO = NULL;
END^
SET TERM ; ^
