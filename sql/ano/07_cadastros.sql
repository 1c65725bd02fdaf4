-- Year database: registries other than the budget classification. Creditors
-- and their SEFIP categories, receipts, procurements with their winning
-- participants, contracts and amendments, public works, assets, agreements,
-- consolidated debt and its interest.
-- Firebird 3, dialect 3. Foreign keys are created later (91_chaves_b.sql),
-- after every table of the year database exists.

-- Creditors (people and companies). Every other table refers to a creditor
-- by CPFCNPJ, never by CODIGO (an import may renumber the creditors), so
-- CPFCNPJ is unique. It always has 14 characters: a company's CNPJ, or
-- "000" followed by a person's CPF (TIPOCREDOR '1' person, '2' company).
CREATE TABLE TBFORNEC (
    CODIGO              INTEGER       NOT NULL,
    NOME                VARCHAR(80)   NOT NULL,
    RUA                 VARCHAR(50),
    NUMERO              VARCHAR(5),
    BAIRRO              VARCHAR(30),
    CIDADE              VARCHAR(30),
    CEP                 VARCHAR(8),
    TELEFONE            VARCHAR(10),
    FAX                 VARCHAR(10),
    EMAIL               VARCHAR(80),
    TIPOCREDOR          VARCHAR(1)    NOT NULL,
    INSCMUN             VARCHAR(20),
    INSCEST             VARCHAR(20),
    BANCO               VARCHAR(3),
    AGENCIA             VARCHAR(5),
    CONTA               VARCHAR(12),
    -- work card number and series
    CTPS                VARCHAR(7),
    SERIE               VARCHAR(5),
    PISPASEP            VARCHAR(11),
    -- occupation (TBCBOSEFIP.CODIGO) and worker category
    -- (TBCATEGORIA_TRAB.CODIGO) for the SEFIP file
    CBO                 VARCHAR(5),
    CATEGORIA           VARCHAR(2),
    MOVIMENTO           VARCHAR(2),
    MMAA                VARCHAR(6)    NOT NULL,
    DATACAD             DATE          NOT NULL,
    CPFCNPJ             VARCHAR(14)   NOT NULL,
    UF                  VARCHAR(2),
    OPERADOR            VARCHAR(11)   NOT NULL,
    CONSTRAINT PK_TBFORNEC PRIMARY KEY (CODIGO),
    CONSTRAINT UNQ1_TBFORNEC UNIQUE (CPFCNPJ)
);
CREATE INDEX IDX_TBFORNEC_NOME ON TBFORNEC (NOME);

-- Worker categories of the SEFIP file.
CREATE TABLE TBCATEGORIA_TRAB (
    CODIGO              VARCHAR(2)    NOT NULL,
    DESCRICAO           VARCHAR(150),
    CONSTRAINT PK_TBCATEGORIA_TRAB PRIMARY KEY (CODIGO)
);

-- Occupation codes (CBO) of the SEFIP file.
CREATE TABLE TBCBOSEFIP (
    CODIGO              VARCHAR(5)    NOT NULL,
    DESCRICAO           VARCHAR(200),
    CONSTRAINT PK_TBCBOSEFIP PRIMARY KEY (CODIGO)
);

-- Collection codes of the SEFIP file.
CREATE TABLE TBCODRECSEFIP (
    CODIGO              VARCHAR(3)    NOT NULL,
    DESCRICAO           VARCHAR(120),
    CONSTRAINT PK_TBCODRECSEFIP PRIMARY KEY (CODIGO)
);

-- Rates per FPAS code (TBEMPRESA.FPAS) for the SEFIP file; an FPAS code
-- may carry several rate codes.
CREATE TABLE TFPAS (
    CODFPA              VARCHAR(2)    NOT NULL,
    CODIGO              VARCHAR(8)    NOT NULL,
    PERCENTUAL          NUMERIC(15,2),
    CONSTRAINT PK_TFPAS PRIMARY KEY (CODFPA, CODIGO)
);

-- Receipt data per creditor for the printed receipt: one row per creditor.
CREATE TABLE TBRECIBO (
    CPFCNPJ             VARCHAR(14)   NOT NULL,
    HISTORICO           VARCHAR(300),
    VALOR               NUMERIC(15,2),
    VLISS               NUMERIC(15,2),
    VLIRRF              NUMERIC(15,2),
    VLINSS              NUMERIC(15,2),
    -- own pension contribution retained
    VLPREVPROP          NUMERIC(15,2),
    VLOUTROS            NUMERIC(15,2),
    CONSTRAINT PK_TBRECIBO PRIMARY KEY (CPFCNPJ)
);

-- Procurements (licitações). The same number may be registered once per
-- modality and managing unit. VALOR is the value put out to tender, the
-- ceiling for the sum of the procurement's contracts.
CREATE TABLE TBLICITACAO (
    NUMERO              VARCHAR(9)    NOT NULL,
    -- modality "00" to "27"
    TIPOLICI            CHAR(2)       NOT NULL,
    UND_GESTORA         VARCHAR(6)    NOT NULL,
    DESCRICAO           VARCHAR(120)  NOT NULL,
    DTHOMOLOG           DATE          NOT NULL,
    QTPROPOSTAS         INTEGER       NOT NULL,
    -- 1 works and engineering, 2 purchases and services, 3 disposal
    OBJETOLICI          INTEGER       NOT NULL,
    VALOR               NUMERIC(15,2) NOT NULL,
    RECIBO_TCE          VARCHAR(10),
    MMAA                VARCHAR(6)    NOT NULL,
    DATACAD             DATE          NOT NULL,
    OPERADOR            VARCHAR(11)   NOT NULL,
    CONSTRAINT PK_TBLICITACAO PRIMARY KEY (NUMERO, TIPOLICI, UND_GESTORA)
);
CREATE INDEX IDX_TBLICITACAO_MMAA ON TBLICITACAO (MMAA);

-- Winning participants of a procurement. VALOR is the sum of the
-- participant's contracts and DATA its latest validity date. The key
-- column order is the one the contracts refer to.
CREATE TABLE TBLICIFORNEC (
    NUMERO              VARCHAR(9)    NOT NULL,
    TIPOLICI            CHAR(2)       NOT NULL,
    UND_GESTORA         VARCHAR(6)    NOT NULL,
    VALOR               NUMERIC(15,2),
    DATA                DATE,
    -- creditor (TBFORNEC.CPFCNPJ)
    FORNECEDOR          VARCHAR(14)   NOT NULL,
    -- contracted in earlier exercises
    VALOR_ANO_ANTERIOR  NUMERIC(18,2),
    CONSTRAINT PK_TBLICIFORNEC PRIMARY KEY (NUMERO, TIPOLICI, FORNECEDOR, UND_GESTORA)
);
CREATE INDEX IDX_TBLICIFORNEC_FORNECEDOR ON TBLICIFORNEC (FORNECEDOR);

-- Contracts of a procurement participant (LICITACAO, TIPOLICI, FORNECEDOR,
-- UND_GESTORA point at its TBLICIFORNEC row).
CREATE TABLE TBCONTRATO (
    -- contract number, twelve characters
    NUMERO              VARCHAR(12)   NOT NULL,
    LICITACAO           VARCHAR(9)    NOT NULL,
    TIPOLICI            CHAR(2)       NOT NULL,
    UND_GESTORA         VARCHAR(6)    NOT NULL,
    FORNECEDOR          VARCHAR(14)   NOT NULL,
    -- end of validity
    DATA                DATE          NOT NULL,
    VALOR               NUMERIC(15,2) NOT NULL,
    OPERADOR            VARCHAR(11)   NOT NULL,
    DATACAD             DATE          NOT NULL,
    CONSTRAINT PK_TBCONTRATO PRIMARY KEY (NUMERO, LICITACAO, TIPOLICI, UND_GESTORA, FORNECEDOR)
);

-- Amendments (aditivos) of a participant's contracts.
CREATE TABLE TBADITIVOLICI (
    -- amendment number, eight characters
    NUMERO              VARCHAR(8)    NOT NULL,
    LICITACAO           VARCHAR(9)    NOT NULL,
    TIPOLICI            CHAR(2)       NOT NULL,
    UND_GESTORA         VARCHAR(6)    NOT NULL,
    FORNECEDOR          VARCHAR(14)   NOT NULL,
    -- date of validity
    DATA                DATE          NOT NULL,
    VALOR               NUMERIC(18,2) NOT NULL,
    DATACAD             DATE          NOT NULL,
    OPERADOR            VARCHAR(11)   NOT NULL,
    -- contract number (TBCONTRATO.NUMERO)
    CONTRATO            VARCHAR(12),
    CONSTRAINT PK_TBADITIVOLICI PRIMARY KEY (NUMERO, LICITACAO, TIPOLICI, UND_GESTORA, FORNECEDOR)
);
CREATE INDEX IDX_TBADITIVOLICI_PARTICIPANTE ON TBADITIVOLICI
    (LICITACAO, TIPOLICI, FORNECEDOR, UND_GESTORA);

-- Public works. NUMERO is unique whatever the managing unit.
CREATE TABLE TBOBRA (
    NUMERO              VARCHAR(8)    NOT NULL,
    DTCADASTRO          DATE          NOT NULL,
    DESCRICAO           VARCHAR(255)  NOT NULL,
    LOCALIZACAO         VARCHAR(150)  NOT NULL,
    TIPO                CHAR(2)       NOT NULL,
    CATEGORIA           CHAR(1)       NOT NULL,
    -- kind of funding
    FONTEREC            CHAR(1)       NOT NULL,
    SITUACAO            CHAR(1)       NOT NULL,
    -- completion period
    PRAZOCONC           VARCHAR(6)    NOT NULL,
    DTINICIO            DATE,
    DTFINAL             DATE,
    DTRECEB             DATE,
    -- committed / paid in previous exercises
    VLEMPANT            NUMERIC(15,2),
    VLPAGANT            NUMERIC(15,2),
    MMAA                VARCHAR(6)    NOT NULL,
    DATACAD             DATE          NOT NULL,
    -- 'S'/'N': incorporated into assets
    INCORPORA           CHAR(1)       NOT NULL,
    VLORCADO            NUMERIC(15,2),
    -- PCASP account (TBCONTABIL_PCASP.CODIGO)
    CONTABIL_PCASP      VARCHAR(9),
    OPERADOR            VARCHAR(11)   NOT NULL,
    UND_GESTORA         VARCHAR(6),
    -- 'S'/'N': included in the generated files
    GERAR_INFO          VARCHAR(1),
    RECIBO_TCE          INTEGER,
    CONSTRAINT PK_TBOBRA PRIMARY KEY (NUMERO)
);
CREATE INDEX IDX_TBOBRA_MMAA ON TBOBRA (MMAA);

-- Assets: one row per asset movement.
CREATE TABLE TBBENS (
    CODIGO              INTEGER       NOT NULL,
    DESCRICAO           VARCHAR(250)  NOT NULL,
    -- where the asset is assigned
    LOTACAO             VARCHAR(50)   NOT NULL,
    DTAQUISICAO         DATE          NOT NULL,
    TIPO                CHAR(1)       NOT NULL,
    MMAA                VARCHAR(6)    NOT NULL,
    VALOR               NUMERIC(15,2) NOT NULL,
    DATACAD             DATE          NOT NULL,
    -- 'S'/'N': incorporated
    INCORPORA           CHAR(1)       NOT NULL,
    -- account (TBPCONTAS.CODIGO)
    PCONTAS             INTEGER,
    -- inventory (tombamento) number
    NTOMB               VARCHAR(12),
    -- PCASP account (TBCONTABIL_PCASP.CODIGO)
    CONTABIL_PCASP      VARCHAR(9),
    OPERADOR            VARCHAR(11)   NOT NULL,
    CONSTRAINT PK_TBBENS PRIMARY KEY (CODIGO)
);
CREATE INDEX IDX_TBBENS_MMAA ON TBBENS (MMAA);

-- Agreements (convênios) with other bodies.
CREATE TABLE TBCONVENIO (
    NUMERO              VARCHAR(8)    NOT NULL,
    DT_CELEBRACAO       DATE          NOT NULL,
    DT_PUBLICACAO       DATE          NOT NULL,
    -- end of validity
    DT_VIRGENCIA        DATE          NOT NULL,
    VALOR_CONV          NUMERIC(18,2) NOT NULL,
    -- counterpart amount
    VALOR_CONTRA        NUMERIC(18,2) NOT NULL,
    -- grantor and grantee
    CONCEDENTE          VARCHAR(50)   NOT NULL,
    CONVENENTE          VARCHAR(50)   NOT NULL,
    OBJETIVO            VARCHAR(255)  NOT NULL,
    JUSTIFICATIVA       VARCHAR(255)  NOT NULL,
    SITUACAO            INTEGER       NOT NULL,
    CONSTRAINT PK_TBCONVENIO PRIMARY KEY (NUMERO)
);

-- Consolidated debt (instalment agreements and other long-term debts) per
-- managing unit. Commitments, carried-over commitments and interest entries
-- point at ID_DIVIDA. TIPO is the kind of debt, 1 to 9 (7 and 8 are the
-- court-ordered payments, precatórios).
CREATE TABLE TBDIVIDACONSOLIDADA (
    ID_DIVIDA           INTEGER       NOT NULL,
    UND_GESTORA         VARCHAR(6)    NOT NULL,
    -- number of the instalment term
    NUMERO              VARCHAR(15)   NOT NULL,
    DATA                DATE          NOT NULL,
    ANO                 VARCHAR(4)    NOT NULL,
    ORIGEM              VARCHAR(120)  NOT NULL,
    -- PCASP liability account (TBCONTABIL_PCASP.CODIGO)
    CONTABIL_PCASP      VARCHAR(9)    NOT NULL,
    VALOR_PRINCIPAL     NUMERIC(15,2) NOT NULL,
    VALOR_ENTE          NUMERIC(15,2) NOT NULL,
    VALOR_SEGURADO      NUMERIC(15,2) NOT NULL,
    VALOR_ACRESCIMOS    NUMERIC(15,2) NOT NULL,
    VALOR_CANCELADO     NUMERIC(15,2) NOT NULL,
    -- update index, percent
    INDICE_ATUALIZACAO  NUMERIC(5,2)  NOT NULL,
    -- creditor (TBFORNEC.CPFCNPJ)
    FORNECEDOR          VARCHAR(14)   NOT NULL,
    NUMERO_PARCELAS     INTEGER,
    DIA_VENCIMENTO      INTEGER,
    DESCRICAO           VARCHAR(255),
    TIPO                INTEGER       NOT NULL,
    CONSTRAINT PK_TBDIVIDACONSOLIDADA PRIMARY KEY (ID_DIVIDA),
    CONSTRAINT UNQ1_TBDIVIDACONSOLIDADA UNIQUE (NUMERO, ANO)
);

-- Interest and charges of a consolidated debt per competência; the journal
-- turns each entry into a pair of lines between CONTABIL_PCASP and the
-- debt's account.
CREATE TABLE TBJUROS_DIVIDA (
    ID                  INTEGER       NOT NULL,
    ID_DIVIDA           INTEGER       NOT NULL,
    MMAA                VARCHAR(6)    NOT NULL,
    VALOR               NUMERIC(15,2) NOT NULL,
    -- VPD (group 3) or VPA (group 4) account (TBCONTABIL_PCASP.CODIGO)
    CONTABIL_PCASP      VARCHAR(9)    NOT NULL,
    OPERADOR            VARCHAR(11)   NOT NULL,
    DATACAD             DATE          NOT NULL,
    CONSTRAINT PK_TBJUROS_DIVIDA PRIMARY KEY (ID)
);
CREATE INDEX IDX_TBJUROS_DIVIDA_MMAA ON TBJUROS_DIVIDA (MMAA);
