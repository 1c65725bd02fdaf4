-- Year database: control row, managing units, commitment authorisations,
-- explanatory notes and the report finder.
-- Firebird 3, dialect 3. Foreign keys are created later (90_chaves_a.sql),
-- after every table of the year database exists.

-- Control row of the year database: exactly one row, created by the program
-- together with the database. Holds the current competência (MM + AA), the
-- plan and budget years, the chart lock, the schema version and the
-- handshake with the server-side backup script.
CREATE TABLE TBNOTAS (
    MM                  CHAR(2)      NOT NULL,
    AA                  CHAR(4)      NOT NULL,
    ANO1PPA             CHAR(4)      NOT NULL,
    ANO2PPA             CHAR(4)      NOT NULL,
    ANO3PPA             CHAR(4)      NOT NULL,
    ANO4PPA             CHAR(4)      NOT NULL,
    ANOLOA              CHAR(4)      NOT NULL,
    PERIODOLOA          CHAR(1),
    DATACAD             DATE,
    -- 'S' while the chart of accounts is locked or a journal rebuild runs
    PCONTAS_TRAVADO     VARCHAR(1)   DEFAULT 'N' NOT NULL,
    -- the connection (CURRENT_CONNECTION) of the rebuild holding it; null when
    -- none is recorded (the lock command, an older program)
    PCONTAS_TRAVADO_CONEXAO BIGINT,
    ULTIMA_ATUALIZACAO  INTEGER,
    -- schema version; every upgrade step writes it last
    CONTROLEVERSAO      INTEGER,
    OPERADOR            VARCHAR(11),
    -- 0 idle, 2 server backup failed, 3 server backup done; anything else: running
    SITUACAO_BK         INTEGER      DEFAULT 0,
    -- the connection of the program waiting for that backup
    SITUACAO_BK_CONEXAO BIGINT
);

-- A flag given back forgets its holder, whoever gives it back: an older
-- program that frees a flag and takes it again writes no holder, and must not
-- inherit the one of an earlier take.
SET TERM ^ ;
CREATE TRIGGER TBNOTAS_TRAVAS_DONO FOR TBNOTAS
ACTIVE BEFORE INSERT OR UPDATE POSITION 0
AS
BEGIN
    IF (NEW.PCONTAS_TRAVADO = 'N') THEN
        NEW.PCONTAS_TRAVADO_CONEXAO = NULL;
    IF (coalesce(NEW.SITUACAO_BK, 0) = 0) THEN
        NEW.SITUACAO_BK_CONEXAO = NULL;
END^
SET TERM ; ^

-- Managing units (unidades gestoras) of the entity. UND_GESTORA is the code
-- every movement carries; it is unique so that other tables can point at it.
CREATE TABLE TBEMPRESA (
    CNPJ                VARCHAR(14)  NOT NULL,
    RAZSOC              VARCHAR(40),
    UND_GESTORA         VARCHAR(6),
    NOMERESUMIDO        VARCHAR(40),
    RUA                 VARCHAR(40),
    BAIRRO              VARCHAR(20),
    CIDADE              VARCHAR(30),
    CEP                 VARCHAR(8),
    UF                  VARCHAR(2),
    CODATIVIDADE        VARCHAR(7),
    FPAS                VARCHAR(2),
    OPSIMPLES           VARCHAR(1),
    NATJURIDICA         VARCHAR(4),
    NDIRETORES          INTEGER,
    TIPOCNPJ            VARCHAR(1),
    ALICSAT             NUMERIC(9,2),
    CODCEF              VARCHAR(14),
    EMAIL               VARCHAR(50),
    TELCONTATO          VARCHAR(8),
    CELULAR             VARCHAR(8),
    NOMERESP            VARCHAR(40),
    CPFRESP             VARCHAR(11),
    RUARESP             VARCHAR(40),
    BAIRRORESP          VARCHAR(20),
    CIDADERESP          VARCHAR(20),
    CEPRESP             VARCHAR(8),
    UFRESP              VARCHAR(2),
    CODMUNICIPIO        VARCHAR(7),
    CREA                VARCHAR(12),
    DDD                 VARCHAR(2),
    NUMERO              VARCHAR(6),
    CEI                 VARCHAR(12),
    MM_DATABASE         VARCHAR(2),
    NUMERORESP          VARCHAR(6),
    RAZSOCIALRESP       VARCHAR(40),
    CNPJRESP            VARCHAR(14),
    PERC_FGTS           NUMERIC(9,2),
    GESTOR              VARCHAR(50),
    CPF_GESTOR          VARCHAR(11),
    VICE_GESTOR         VARCHAR(50),
    TESOUREIRO          VARCHAR(50),
    CONTADOR            VARCHAR(50),
    CRC                 VARCHAR(20),
    BLOQUEARSALDO       VARCHAR(1),
    CONTROLE_EMPENHO    VARCHAR(1),
    PREFEITO            VARCHAR(50),
    -- poder/órgão code of the unit in the accounting balance matrix (MSC)
    MSC_PO              VARCHAR(10),
    -- no movement may be dated before it; moved to yesterday on the first start of each day
    DATA_PROCESSAMENTO  DATE,
    IMG_CONTADOR        VARCHAR(20),
    IMG_GESTOR          VARCHAR(20),
    -- rows dated on or before it were sent to the audit court and are frozen
    DATA_ENVIO_TCE      DATE,
    CAMINHO_GERACAO     VARCHAR(200),
    DECRETO_DIARIO      VARCHAR(1),
    CONSTRAINT PK_TBEMPRESA PRIMARY KEY (CNPJ),
    CONSTRAINT UNQ1_TBEMPRESA UNIQUE (UND_GESTORA)
);

-- Monthly commitment-authorisation amounts per managing unit, órgão and
-- two-character expense-nature group.
CREATE TABLE TBAUTOR_EMPENHO (
    UND_GESTORA   VARCHAR(6)     NOT NULL,
    ORGAO         VARCHAR(5)     NOT NULL,
    NDESP         VARCHAR(2)     NOT NULL,
    TIPO_RECURSO  INTEGER        NOT NULL,
    VALOR01       NUMERIC(15,2)  NOT NULL,
    VALOR02       NUMERIC(15,2)  NOT NULL,
    VALOR03       NUMERIC(15,2)  NOT NULL,
    VALOR04       NUMERIC(15,2)  NOT NULL,
    VALOR05       NUMERIC(15,2)  NOT NULL,
    VALOR06       NUMERIC(15,2)  NOT NULL,
    VALOR07       NUMERIC(15,2)  NOT NULL,
    VALOR08       NUMERIC(15,2)  NOT NULL,
    VALOR09       NUMERIC(15,2)  NOT NULL,
    VALOR10       NUMERIC(15,2)  NOT NULL,
    VALOR11       NUMERIC(15,2)  NOT NULL,
    VALOR12       NUMERIC(15,2)  NOT NULL,
    CONSTRAINT PK_TBAUTOR_EMPENHO PRIMARY KEY (UND_GESTORA, ORGAO, NDESP)
);

-- Explanatory notes of the fiscal reports: one note per kind, annex,
-- managing unit and period (year + month). Unit and period may be empty,
-- so the lookup key is an ordinary index rather than a constraint.
CREATE TABLE TBNOTAS_EXPLIC (
    TIPO         VARCHAR(20)    NOT NULL,
    REFERENCIA   VARCHAR(30)    NOT NULL,
    NOTA         VARCHAR(1000)  NOT NULL,
    UND_GESTORA  VARCHAR(6),
    AAAAMM       VARCHAR(6)
);
CREATE INDEX IDX_TBNOTAS_EXPLIC_CHAVE ON TBNOTAS_EXPLIC (TIPO, REFERENCIA, UND_GESTORA, AAAAMM);

-- Report finder: each report's name and where it sits in the menus.
CREATE TABLE TBPESQUISARELATORIO (
    CODIGO       INTEGER       NOT NULL,
    RELATORIO    VARCHAR(250)  NOT NULL,
    LOCALIZACAO  VARCHAR(250)  NOT NULL,
    CONSTRAINT PK_TBPESQUISARELATORIO PRIMARY KEY (CODIGO)
);
