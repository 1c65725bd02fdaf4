-- Year database: budget classification and its side tables.
-- Classification codes are fixed-width texts stored without dots:
-- órgão 5, função 2, subfunção 3, programa 4, ação 4, natureza da despesa 10,
-- fonte 3, revenue 10. Firebird 3, dialect 3.

-- Órgãos and budget units: first level of the expense classification.
CREATE TABLE TBORGAO (
    CODIGO       CHAR(5)      NOT NULL,
    DESCR        CHAR(50)     NOT NULL,
    RESPONSAVEL  VARCHAR(50),
    CPF          CHAR(11),
    TIPOATO      CHAR(1),
    CONTATO      CHAR(20),
    -- legal nature of the body: '1' chamber, '2' executive, ...
    PODER        CHAR(1),
    DATACAD      DATE,
    -- work group: selects bank accounts and the commitment-number block
    GRUPO_CONT   INTEGER      NOT NULL,
    AUTARQUIA    VARCHAR(1)   NOT NULL,
    -- 'S' for an incorporated body, left out of own-entity figures
    INCORPORADO  VARCHAR(1),
    ORDENADOR    VARCHAR(1),
    UND_GESTORA  VARCHAR(6),
    OPERADOR     VARCHAR(11),
    CONSTRAINT PK_TBORGAO PRIMARY KEY (CODIGO)
);
CREATE INDEX IDX_TBORGAO_UND_GESTORA ON TBORGAO (UND_GESTORA);

-- Funções of government.
CREATE TABLE TBFUNCAO (
    CODIGO    CHAR(2)      NOT NULL,
    DESCR     VARCHAR(52)  NOT NULL,
    DATACAD   DATE,
    OPERADOR  VARCHAR(11),
    CONSTRAINT PK_TBFUNCAO PRIMARY KEY (CODIGO)
);

-- Subfunções.
CREATE TABLE TBSUBFUNCAO (
    CODIGO    CHAR(3)      NOT NULL,
    DESCR     VARCHAR(50)  NOT NULL,
    DATACAD   DATE,
    OPERADOR  VARCHAR(11),
    CONSTRAINT PK_TBSUBFUNCAO PRIMARY KEY (CODIGO)
);

-- Programmes of the multi-year plan (OPERADOR is a four-character stamp here).
CREATE TABLE TBPROGRAMA (
    CODIGO         CHAR(4)      NOT NULL,
    DESCR          VARCHAR(50),
    PUB_ALVO       VARCHAR(50),
    OPERADOR       CHAR(4),
    DATACAD        DATE,
    MACROOBJETIVO  INTEGER,
    OBJMILENIO     INTEGER,
    TIPO           INTEGER      NOT NULL,
    CONSTRAINT PK_TBPROGRAMA PRIMARY KEY (CODIGO)
);

-- Ações: projects, activities and special operations.
CREATE TABLE TBACAO (
    CODIGO         CHAR(4)       NOT NULL,
    TIPO           CHAR(1)       NOT NULL,
    DESCR          VARCHAR(50)   NOT NULL,
    PRODUTO        CHAR(1),
    MEDIDA         CHAR(50),
    DESCRICAOMETA  VARCHAR(150),
    DATACAD        DATE,
    OPERADOR       VARCHAR(11),
    CONSTRAINT PK_TBACAO PRIMARY KEY (CODIGO)
);

-- Naturezas da despesa (ten digits).
CREATE TABLE TBNDESP (
    CODIGO    CHAR(10)     NOT NULL,
    DESCR     VARCHAR(50)  NOT NULL,
    ACEITA    CHAR(1),
    DATACAD   DATE,
    OPERADOR  VARCHAR(11),
    CONSTRAINT PK_TBNDESP PRIMARY KEY (CODIGO)
);

-- Fontes de recursos. Several editions of the list live side by side
-- (VERSAO 2: 2019-2021, VERSAO 3: 2022 on) and a code may appear in more than
-- one edition, so the key is the code within its edition.
CREATE TABLE TBFONTE (
    CODIGO    CHAR(3)      NOT NULL,
    DESCR     CHAR(100)    NOT NULL,
    -- 'S' active, 'N' inactive ('T' on the judicial-deposit fontes)
    ATIVA     VARCHAR(1),
    DATACAD   DATE,
    OPERADOR  VARCHAR(11),
    VERSAO    INTEGER      NOT NULL,
    CONSTRAINT PK_TBFONTE PRIMARY KEY (CODIGO, VERSAO)
);

-- Budget revenue codes of the entity, one edition per VERSAO (2, or 3 for
-- the codes of 2022). A code beginning with '9' is a deduction.
CREATE TABLE TBRECEITA (
    CODIGO     CHAR(10)      NOT NULL,
    DESCR      VARCHAR(120),
    -- linked national code (TBRECEITA_STNTCE.CODIGO)
    CODIGOSTN  VARCHAR(10),
    CODIGOTCE  CHAR(10),
    ACEITA     CHAR(1),
    DATACAD    DATE,
    -- COVID-19 marker: '0' none; '1', '4', '5' the measures
    COVID19    VARCHAR(1),
    OPERADOR   VARCHAR(11),
    VERSAO     INTEGER       NOT NULL,
    CONSTRAINT PK_TBRECEITA PRIMARY KEY (CODIGO, VERSAO)
);
CREATE INDEX IDX_TBRECEITA_VERSAO ON TBRECEITA (VERSAO, CODIGO);

-- National (STN) revenue codes of the exercise; replaced as a whole when a
-- new federal list is loaded.
CREATE TABLE TBRECEITA_STNTCE (
    CODIGO       VARCHAR(10)   NOT NULL,
    DESCRICAO    VARCHAR(200)  NOT NULL,
    ESCRITURADA  VARCHAR(1)    NOT NULL,
    ANO          VARCHAR(4)    NOT NULL,
    CONSTRAINT PK_TBRECEITA_STNTCE PRIMARY KEY (CODIGO)
);

-- Split of a revenue code (of one edition) into fontes by percentage.
CREATE TABLE TBRECEITAFONTE (
    RECEITA     VARCHAR(10)    NOT NULL,
    FONTE       VARCHAR(3)     NOT NULL,
    PERCENTUAL  NUMERIC(18,2)  NOT NULL,
    VERSAO_REC  INTEGER        NOT NULL,
    CONSTRAINT PK_TBRECEITAFONTE PRIMARY KEY (RECEITA, VERSAO_REC, FONTE)
);

-- Sub-elements of the expense elements, chosen in commitments.
CREATE TABLE TBSUBELEMENTO (
    COD_ELEMENTO     VARCHAR(2)    NOT NULL,
    COD_SUBELEMENTO  VARCHAR(3)    NOT NULL,
    DESCRICAO        VARCHAR(200)  NOT NULL,
    CONSTRAINT PK_TBSUBELEMENTO PRIMARY KEY (COD_ELEMENTO, COD_SUBELEMENTO)
);

-- National (STN) sub-elements per natureza da despesa and year.
CREATE TABLE TBSUBELEMENTO_STN (
    SUBELEMENTO  VARCHAR(2)    NOT NULL,
    NDESP        VARCHAR(10)   NOT NULL,
    DESCRICAO    VARCHAR(200)  NOT NULL,
    ATIVA        VARCHAR(1)    NOT NULL,
    ANO          VARCHAR(4)    NOT NULL,
    CONSTRAINT PK_TBSUBELEMENTO_STN PRIMARY KEY (SUBELEMENTO, NDESP, ANO)
);
CREATE INDEX IDX_TBSUBELEMENTO_STN_NDESP ON TBSUBELEMENTO_STN (NDESP, ANO);

-- Kinds of expense service chosen in commitments.
CREATE TABLE TBTPSERVICODESP (
    CODIGO     INTEGER      NOT NULL,
    DESCRICAO  VARCHAR(50)  NOT NULL,
    DATACAD    DATE         NOT NULL,
    OPERADOR   VARCHAR(11)  NOT NULL,
    CONSTRAINT PK_TBTPSERVICODESP PRIMARY KEY (CODIGO)
);

-- Laws (budget law, credit laws) cited by decrees and budget documents.
CREATE TABLE TBLEIS (
    NUMERO      VARCHAR(8)     NOT NULL,
    DATA        DATE           NOT NULL,
    TIPO        INTEGER,
    DESCRICAO   VARCHAR(100)   NOT NULL,
    DATACAD     DATE           NOT NULL,
    VALOR       NUMERIC(15,2),
    PERCENTUAL  NUMERIC(15,2),
    OPERADOR    VARCHAR(11)    NOT NULL,
    DECRETO     VARCHAR(1),
    CONSTRAINT PK_TBLEIS PRIMARY KEY (NUMERO)
);

-- Macro-objectives of the plan.
CREATE TABLE TBMACROOBJETIVO (
    CODIGO           INTEGER       NOT NULL,
    DESCRICAO        VARCHAR(255)  NOT NULL,
    DATACAD          DATE,
    OPERADOR         VARCHAR(11),
    EIXO_INTEGRACAO  INTEGER,
    CONSTRAINT PK_TBMACROOBJETIVO PRIMARY KEY (CODIGO)
);

-- Integration axes of the plan.
CREATE TABLE TBEIXO_INTEGRACAO (
    CODIGO     INTEGER       NOT NULL,
    DESCRICAO  VARCHAR(80)   NOT NULL,
    OBJETIVO   VARCHAR(250)  NOT NULL,
    CONSTRAINT PK_TBEIXO_INTEGRACAO PRIMARY KEY (CODIGO)
);

-- Objectives of a programme; codes are numbered across the whole table.
CREATE TABLE TBOBJETIVO_PROGRAMA (
    CODIGO     INTEGER       NOT NULL,
    PROGRAMA   CHAR(4)       NOT NULL,
    DESCRICAO  VARCHAR(150)  NOT NULL,
    CONSTRAINT PK_TBOBJETIVO_PROGRAMA PRIMARY KEY (CODIGO)
);

-- Indicators of a programme; codes are numbered across the whole table.
CREATE TABLE TBINDICADORES_PROGRAMA (
    CODIGO           INTEGER        NOT NULL,
    PROGRAMA         CHAR(4)        NOT NULL,
    DESCRICAO        VARCHAR(150)   NOT NULL,
    UND_MEDIDA       VARCHAR(20)    NOT NULL,
    INDICE_APURACAO  NUMERIC(18,2),
    INDICE_DESEJADO  NUMERIC(18,2),
    DATA             DATE,
    CONSTRAINT PK_TBINDICADORES_PROGRAMA PRIMARY KEY (CODIGO)
);

-- Kinds of retention, per state.
CREATE TABLE TBTIPO_RETENCAO (
    CODIGO     INTEGER       NOT NULL,
    DESCRICAO  VARCHAR(100)  NOT NULL,
    UF         VARCHAR(2)    NOT NULL,
    CONSTRAINT PK_TBTIPO_RETENCAO PRIMARY KEY (CODIGO, UF)
);

-- Kinds of invoice used by liquidations, per state (the forms list the
-- kinds of the entity's state only).
CREATE TABLE TBTIPO_NF (
    CODIGO     INTEGER       NOT NULL,
    DESCRICAO  VARCHAR(255)  NOT NULL,
    UF         VARCHAR(2)    NOT NULL,
    CONSTRAINT PK_TBTIPO_NF PRIMARY KEY (CODIGO, UF)
);

-- Payroll groups per managing unit, cited by liquidations.
CREATE TABLE TBGRUPOFOLHA (
    CODIGO       VARCHAR(10)  NOT NULL,
    DESCRICAO    VARCHAR(80)  NOT NULL,
    UND_GESTORA  VARCHAR(6)   NOT NULL,
    MMAA         VARCHAR(6)   NOT NULL,
    CONSTRAINT PK_TBGRUPOFOLHA PRIMARY KEY (CODIGO, UND_GESTORA)
);
CREATE INDEX IDX_TBGRUPOFOLHA_UND_GESTORA ON TBGRUPOFOLHA (UND_GESTORA);

-- Items of the participatory budget, cited by commitments.
CREATE TABLE TBORC_DEMOC (
    CODIGO     INTEGER       NOT NULL,
    REGIAO     INTEGER       NOT NULL,
    DESCRICAO  VARCHAR(600)  NOT NULL,
    CONSTRAINT PK_TBORC_DEMOC PRIMARY KEY (CODIGO)
);
