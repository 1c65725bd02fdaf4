-- Year database: planning tables. Multi-year plan (PPA) forecasts of revenue
-- and expense, annual budget law (LOA) revenue forecasts and appropriations,
-- the revenue/expense history shown beside the LOA, monthly percentages and
-- the rows of the budget-guidelines law (LDO) annexes.
-- Firebird 3, dialect 3.

-- PPA revenue forecasts: one row per revenue code (of its edition) and kind
-- of entry, with the amounts of the four plan years (TBNOTAS.ANO1PPA..ANO4PPA).
-- Each year's value grows from the one before by its index.
CREATE TABLE RECEITA (
    CODIGO      CHAR(10)       NOT NULL,
    -- 1 revenue, 3 deduction for FUNDEB, 4 deduction of yields, 5 other deductions
    TIPO_LANC   INTEGER        NOT NULL,
    IND_ANO_01  NUMERIC(15,2),
    VL_ANO_01   NUMERIC(15,2),
    IND_ANO_02  NUMERIC(15,2),
    VL_ANO_02   NUMERIC(15,2),
    IND_ANO_03  NUMERIC(15,2),
    VL_ANO_03   NUMERIC(15,2),
    IND_ANO_04  NUMERIC(15,2),
    VL_ANO_04   NUMERIC(15,2),
    LEIATUAL    NUMERIC(15,2),
    DATALAN     DATE,
    DATACAD     DATE,
    OPERADOR    VARCHAR(11),
    VERSAO_REC  INTEGER        NOT NULL,
    CONSTRAINT PK_RECEITA PRIMARY KEY (CODIGO, TIPO_LANC, VERSAO_REC)
);

-- PPA expense forecasts: one PPA action per órgão, função, subfunção,
-- programa and ação, identified by its six-digit control number, with the
-- amounts and physical targets of the four plan years.
CREATE TABLE DESPESA (
    RAPIDO      INTEGER,
    CONTROLE    CHAR(6)        NOT NULL,
    ORGAO       CHAR(5)        NOT NULL,
    FUNCAO      CHAR(2)        NOT NULL,
    SUBFUNCAO   CHAR(3)        NOT NULL,
    PROGRAMA    CHAR(4)        NOT NULL,
    ACAO        CHAR(4)        NOT NULL,
    IND_ANO_01  NUMERIC(15,2),
    VL_ANO_01   NUMERIC(15,2),
    IND_ANO_02  NUMERIC(15,2),
    VL_ANO_02   NUMERIC(15,2),
    IND_ANO_03  NUMERIC(15,2),
    VL_ANO_03   NUMERIC(15,2),
    IND_ANO_04  NUMERIC(15,2),
    VL_ANO_04   NUMERIC(15,2),
    LEIATUAL    NUMERIC(15,2),
    QT_ANO_01   NUMERIC(15,2),
    QT_ANO_02   NUMERIC(15,2),
    QT_ANO_03   NUMERIC(15,2),
    QT_ANO_04   NUMERIC(15,2),
    IMP         NUMERIC(15,2),
    ESP         NUMERIC(15,2),
    SUP         NUMERIC(15,2),
    CAN         NUMERIC(15,2),
    VEMES       NUMERIC(15,2),
    VEATMES     NUMERIC(15,2),
    VEBIMEST    NUMERIC(15,2),
    VESEMEST    NUMERIC(15,2),
    VPMES       NUMERIC(15,2),
    VPATEMES    NUMERIC(15,2),
    DATALAN     DATE           NOT NULL,
    DATACAD     DATE,
    OPERADOR    VARCHAR(11),
    CONSTRAINT PK_DESPESA PRIMARY KEY (CONTROLE)
);
CREATE INDEX IDX_DESPESA_CLASSIFICACAO ON DESPESA (ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO);

-- LOA revenue forecasts: one row per revenue code, fonte, managing unit and
-- kind of entry of the LOA year.
CREATE TABLE TBLOARECEITA (
    CODIGO       CHAR(10)       NOT NULL,
    DATACAD      DATE,
    VL_PROPOSTA  NUMERIC(15,2),
    VL_LEIATUAL  NUMERIC(15,2),
    ANOLOA       CHAR(4)        NOT NULL,
    UND_GESTORA  VARCHAR(6)     NOT NULL,
    FONTE        CHAR(3)        NOT NULL,
    OPERADOR     VARCHAR(11),
    -- 1 revenue, 3 deduction for FUNDEB, 4 deduction of yields, 5 other deductions
    TIPO_LANC    INTEGER        NOT NULL,
    VERSAO_REC   INTEGER        NOT NULL,
    CONSTRAINT PK_TBLOARECEITA PRIMARY KEY (ANOLOA, CODIGO, FONTE, UND_GESTORA, TIPO_LANC)
);
CREATE INDEX IDX_TBLOARECEITA_CODIGO ON TBLOARECEITA (CODIGO, UND_GESTORA);

-- LOA appropriations: one per full classification and LOA year. CONTROLE is
-- the control number of the PPA action the appropriation belongs to. The
-- credit columns are kept by decrees and reallocations, the execution
-- columns by the monthly re-aggregation.
CREATE TABLE TBLOADESPESAS (
    CONTROLE         CHAR(6)        NOT NULL,
    ORGAO            CHAR(5)        NOT NULL,
    FUNCAO           CHAR(2)        NOT NULL,
    SUBFUNCAO        CHAR(3)        NOT NULL,
    PROGRAMA         CHAR(4)        NOT NULL,
    ACAO             CHAR(4)        NOT NULL,
    NDESP            CHAR(10)       NOT NULL,
    FONTE            CHAR(3)        NOT NULL,
    VL_PROPOSTA      NUMERIC(15,2),
    VL_LEIATUAL      NUMERIC(15,2),
    DATALAN          DATE,
    VL_ESP           NUMERIC(15,2),
    VL_SUP           NUMERIC(15,2),
    VL_EXT           NUMERIC(15,2),
    VL_ANU           NUMERIC(15,2),
    VL_VEMES         NUMERIC(15,2),
    VL_VEATMES       NUMERIC(15,2),
    VL_VEBIM         NUMERIC(15,2),
    VL_VPEMES        NUMERIC(15,2),
    VL_VPEATMES      NUMERIC(15,2),
    VL_VPEBIM        NUMERIC(15,2),
    DATACAD          DATE,
    -- 'O' ordinary resources, 'V' bound resources
    OV               CHAR(1)        NOT NULL,
    -- 'F' fiscal budget, 'S' social-security budget
    FS               CHAR(1)        NOT NULL,
    ANOLOA           CHAR(4)        NOT NULL,
    SEQUENCIA        INTEGER,
    VL_LIQEMPMES     NUMERIC(15,2),
    VL_LIQEMPATEMES  NUMERIC(15,2),
    VL_LIQEMPBIM     NUMERIC(15,2),
    VL_REMANCRED     NUMERIC(15,2),
    VL_REMANDEB      NUMERIC(15,2),
    OPERADOR         VARCHAR(11),
    -- 0; 1 education-tax fontes, 2 health-tax fontes, 3 FUNDEB fontes
    ESPECIALIDADE    INTEGER,
    CONSTRAINT PK_TBLOADESPESAS PRIMARY KEY (ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, ANOLOA)
);
CREATE INDEX IDX_TBLOADESPESAS_CONTROLE ON TBLOADESPESAS (CONTROLE);
CREATE INDEX IDX_TBLOADESPESAS_ANOLOA ON TBLOADESPESAS (ANOLOA);

-- Revenue ("01") and expense ("02") history shown with the LOA: five
-- previous years, the law in force and the proposal per code.
CREATE TABLE TBRECEITAANTLOA (
    TIPO         CHAR(2)        NOT NULL,
    CODIGO       CHAR(10)       NOT NULL,
    DESCR        VARCHAR(50),
    VL_ANO05     NUMERIC(15,2),
    VL_ANO04     NUMERIC(15,2),
    VL_ANO03     NUMERIC(15,2),
    VL_ANO02     NUMERIC(15,2),
    VL_ANO01     NUMERIC(15,2),
    VL_LEI       NUMERIC(15,2),
    VL_PROPOSTA  NUMERIC(15,2),
    DATACAD      DATE,
    OPERADOR     VARCHAR(11),
    CONSTRAINT PK_TBRECEITAANTLOA PRIMARY KEY (TIPO, CODIGO)
);

-- Monthly percentages or indices per reference, twelve periods each.
CREATE TABLE TBPERCENTUAIS (
    TIPO      VARCHAR(5)     NOT NULL,
    INDICE01  NUMERIC(18,2),
    INDICE02  NUMERIC(18,2),
    INDICE03  NUMERIC(18,2),
    INDICE04  NUMERIC(18,2),
    INDICE05  NUMERIC(18,2),
    INDICE06  NUMERIC(18,2),
    INDICE07  NUMERIC(18,2),
    INDICE08  NUMERIC(18,2),
    INDICE09  NUMERIC(18,2),
    INDICE10  NUMERIC(18,2),
    INDICE11  NUMERIC(18,2),
    INDICE12  NUMERIC(18,2),
    DATACAD   DATE           NOT NULL,
    OPERADOR  VARCHAR(11)    NOT NULL,
    CONSTRAINT PK_TBPERCENTUAIS PRIMARY KEY (TIPO)
);

-- Rows of the LDO annexes: each annex is a RELATORIO number whose rows are
-- read by group and sequence; the value columns mean what the annex says.
-- Annex contents are loaded from reference scripts and may repeat a
-- sequence across groups, so the lookup key is an index, not a constraint.
CREATE TABLE TBLDO (
    RELATORIO     INTEGER        NOT NULL,
    SEQUENCIA     INTEGER        NOT NULL,
    GRUPO         INTEGER        NOT NULL,
    TRIBUTO       VARCHAR(50),
    MODALIDADE    VARCHAR(50),
    SPB           VARCHAR(50),
    VALOR01       NUMERIC(18,2),
    VALOR02       NUMERIC(18,2),
    VALOR03       NUMERIC(18,2),
    COMPENSACAO   VARCHAR(150),
    DESCRICAO     VARCHAR(255),
    VALOR04       NUMERIC(18,2),
    VALOR05       NUMERIC(18,2),
    VALOR06       NUMERIC(18,2),
    PERCENTUAL01  NUMERIC(18,2),
    PERCENTUAL02  NUMERIC(18,2),
    PERCENTUAL03  NUMERIC(18,2),
    PERCENTUAL04  NUMERIC(18,2)
);
CREATE INDEX IDX_TBLDO_RELATORIO ON TBLDO (RELATORIO, GRUPO, SEQUENCIA);
