-- Year database: budget execution. Commitments (empenhos) and their
-- annulments, liquidations and their reversals, carried-over commitments
-- (restos a pagar) with their cancellations and liquidations, the restos a
-- pagar summary, credit decrees, reallocations and budget reservations.
-- Payments are treasury rows (TBCAIXA, 06_tesouraria.sql).
-- Firebird 3, dialect 3. Foreign keys are created later (91_chaves_b.sql),
-- after every table of the year database exists.
--
-- Every movement carries its competência in MMAA (MMAAAA) and the journal
-- rebuild, the monthly aggregation and the reports read whole months and
-- years, so each movement table has an index on MMAA; the appropriation
-- tables are also indexed on the appropriation key (órgão, função,
-- subfunção, programa, ação, natureza, fonte) used by the balance queries.

-- Commitments of the year, each against one appropriation of the budget law
-- (the seven classification columns with ANOLOA). NEMP carries the work
-- group in the millions: group 3, sequence 1 is 3000001.
CREATE TABLE TBEMPENHO (
    NEMP                INTEGER       NOT NULL,
    DATA                DATE          NOT NULL,
    -- creditor CPF ("000" + CPF) or CNPJ, TBFORNEC.CPFCNPJ
    FORNECEDOR          VARCHAR(14),
    ORGAO               CHAR(5)       NOT NULL,
    FUNCAO              CHAR(2)       NOT NULL,
    SUBFUNCAO           CHAR(3)       NOT NULL,
    PROGRAMA            CHAR(4)       NOT NULL,
    ACAO                CHAR(4)       NOT NULL,
    NDESP               CHAR(10)      NOT NULL,
    FONTE               CHAR(3)       NOT NULL,
    -- sub-element of the expense element (TBSUBELEMENTO.COD_SUBELEMENTO)
    SUBELEMENTO         VARCHAR(3)    NOT NULL,
    TPCREDOR            INTEGER       NOT NULL,
    -- kind of service (TBTPSERVICODESP.CODIGO)
    TPSERVICO           INTEGER       NOT NULL,
    TPEMPENHO           VARCHAR(1)    NOT NULL,
    TPMETA              VARCHAR(1)    NOT NULL,
    VALOR               NUMERIC(15,2) NOT NULL,
    -- free balance of the appropriation when the commitment was made
    VL_SDFICHA          NUMERIC(15,2) NOT NULL,
    -- procurement (TBLICITACAO: NUMERO, TIPOLICI, UND_GESTORA)
    NUMEROLICI          VARCHAR(9),
    TPLICI              CHAR(2),
    UND_GESTORA_LICI    VARCHAR(6),
    -- 'S'/'N': tied to a public work (NUMEROOBRA = TBOBRA.NUMERO)
    OBRA                VARCHAR(1)    NOT NULL,
    NUMEROOBRA          VARCHAR(8),
    -- 'S'/'N': tied to an asset (NUMEROBENS = TBBENS.CODIGO)
    BENS                VARCHAR(1)    NOT NULL,
    NUMEROBENS          INTEGER,
    HISTORICO           VARCHAR(255),
    PROCESSO            VARCHAR(10),
    -- payroll competência (MMAAAA)
    MMAAFOLHA           VARCHAR(6),
    MMAA                VARCHAR(6)    NOT NULL,
    DATACAD             DATE          NOT NULL,
    ANOLOA              VARCHAR(4)    NOT NULL,
    COMP_HISTORICO      VARCHAR(255),
    -- agreement (TBCONVENIO.NUMERO)
    CONVENIO            VARCHAR(8),
    OPERADOR            VARCHAR(11)   NOT NULL,
    NOME_EMITENTE       VARCHAR(15),
    -- consolidated debt (TBDIVIDACONSOLIDADA.ID_DIVIDA)
    DIVIDACONSOLIDADA   INTEGER,
    SUBELEMENTO_STN     VARCHAR(2),
    -- fonte detail: '0000', or '0131'/'0231' for fontes 410 and 420
    DETALHE_FT          VARCHAR(4),
    -- participatory-budget item (TBORC_DEMOC.CODIGO)
    ORC_DEMOC           INTEGER,
    CO                  VARCHAR(4),
    -- multiple-commitment run: the number of the run's first commitment,
    -- shared by every commitment the run stored (null outside a run)
    LOTE_MULTIPLO       INTEGER,
    CONSTRAINT PK_TBEMPENHO PRIMARY KEY (NEMP)
);
CREATE INDEX IDX_TBEMPENHO_MMAA ON TBEMPENHO (MMAA);
-- the next number of a work group's block is read from the top of this one
CREATE DESCENDING INDEX IDX_TBEMPENHO_NEMP_DESC ON TBEMPENHO (NEMP);
CREATE INDEX IDX_TBEMPENHO_DOTACAO ON TBEMPENHO
    (ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE);
CREATE INDEX IDX_TBEMPENHO_DATA ON TBEMPENHO (DATA);
CREATE INDEX IDX_TBEMPENHO_LICITACAO ON TBEMPENHO (NUMEROLICI, TPLICI, UND_GESTORA_LICI);
-- a procurement supplier's commitments up to a competência
CREATE INDEX IDX_TBEMPENHO_LICI_FORNEC ON TBEMPENHO (NUMEROLICI, TPLICI, UND_GESTORA_LICI, FORNECEDOR, MMAA);

-- Annulments of commitments. CODIGO is numbered in the work group's block,
-- like the commitment numbers.
CREATE TABLE TBESTORNOEMP (
    CODIGO              INTEGER       NOT NULL,
    EMPENHO             INTEGER       NOT NULL,
    ORGAO               CHAR(5)       NOT NULL,
    ANO                 VARCHAR(4)    NOT NULL,
    DATA                DATE          NOT NULL,
    VALOR               NUMERIC(15,2) NOT NULL,
    MOTIVO              VARCHAR(120)  NOT NULL,
    LIQUIDADO           VARCHAR(1)    NOT NULL,
    MMAA                VARCHAR(6)    NOT NULL,
    DATACAD             DATE          NOT NULL,
    OPERADOR            VARCHAR(11)   NOT NULL,
    NOME_EMITENTE       VARCHAR(15),
    -- kind of reason; 9 on annulments registered before the reason existed
    TIPO_MOTIVO         INTEGER,
    CONSTRAINT PK_TBESTORNOEMP PRIMARY KEY (CODIGO)
);
CREATE INDEX IDX_TBESTORNOEMP_MMAA ON TBESTORNOEMP (MMAA);
CREATE INDEX IDX_TBESTORNOEMP_EMPENHO ON TBESTORNOEMP (EMPENHO);
CREATE DESCENDING INDEX IDX_TBESTORNOEMP_CODIGO_DESC ON TBESTORNOEMP (CODIGO);

-- Liquidations of commitments, in parcels. A commitment has each parcel
-- number once: the database refuses a second liquidation of the same parcel
-- (the payment-driven liquidation adjustment and the interchange import rely
-- on that refusal), and liquidation reversals point at the parcel.
CREATE TABLE TBLIQUIDACAO (
    CODIGO              INTEGER       NOT NULL,
    EMPENHO             INTEGER       NOT NULL,
    PARCELA             INTEGER,
    ANO                 VARCHAR(4)    NOT NULL,
    DATA                DATE          NOT NULL,
    VALOR               NUMERIC(15,2) NOT NULL,
    NUMERONF            VARCHAR(15),
    SERIENF             VARCHAR(12),
    DATANF              DATE,
    ORGAO               CHAR(5)       NOT NULL,
    MMAA                VARCHAR(6)    NOT NULL,
    DATACAD             DATE          NOT NULL,
    -- payroll grouping (TBGRUPOFOLHA.CODIGO)
    GRUPOFOLHA          VARCHAR(10),
    OPERADOR            VARCHAR(11)   NOT NULL,
    -- invoice kind (TBTIPO_NF.CODIGO)
    TIPO_NF             INTEGER,
    CHAVE_NFE           VARCHAR(44),
    VALOR_NF            NUMERIC(18,2),
    CONSTRAINT PK_TBLIQUIDACAO PRIMARY KEY (CODIGO),
    CONSTRAINT UNQ1_TBLIQUIDACAO UNIQUE (EMPENHO, PARCELA)
);
CREATE INDEX IDX_TBLIQUIDACAO_MMAA ON TBLIQUIDACAO (MMAA);
CREATE DESCENDING INDEX IDX_TBLIQUIDACAO_CODIGO_DESC ON TBLIQUIDACAO (CODIGO);

-- Reversals of liquidations. LIQUIDACAO holds the code of the reversed
-- liquidation; the interchange import re-links it after the liquidations
-- were renumbered, which is why the reversal is tied to its liquidation by
-- commitment and parcel (EMPENHO, PARCELA) rather than by that code.
CREATE TABLE TBESTORNOLIQ (
    CODIGO              INTEGER       NOT NULL,
    EMPENHO             INTEGER       NOT NULL,
    ORGAO               CHAR(5)       NOT NULL,
    LIQUIDACAO          INTEGER       NOT NULL,
    PARCELA             INTEGER       NOT NULL,
    DATA                DATE          NOT NULL,
    VALOR               NUMERIC(18,2) NOT NULL,
    MMAA                VARCHAR(6)    NOT NULL,
    MOTIVO              VARCHAR(120)  NOT NULL,
    DATACAD             DATE          NOT NULL,
    OPERADOR            VARCHAR(11)   NOT NULL,
    CONSTRAINT PK_TBESTORNOLIQ PRIMARY KEY (CODIGO)
);
CREATE INDEX IDX_TBESTORNOLIQ_MMAA ON TBESTORNOLIQ (MMAA);
CREATE INDEX IDX_TBESTORNOLIQ_LIQUIDACAO ON TBESTORNOLIQ (LIQUIDACAO);

-- Carried-over commitments (restos a pagar) brought from earlier exercises:
-- one row per commitment number and year of the commitment, with the amounts
-- before this exercise and their processed / unprocessed split.
CREATE TABLE TBRESTOSAPG (
    NEMP                INTEGER       NOT NULL,
    ANO                 VARCHAR(4)    NOT NULL,
    ORGAO               CHAR(5)       NOT NULL,
    FUNCAO              CHAR(2)       NOT NULL,
    SUBFUNCAO           CHAR(3)       NOT NULL,
    PROGRAMA            CHAR(4)       NOT NULL,
    ACAO                CHAR(4)       NOT NULL,
    NDESP               CHAR(10)      NOT NULL,
    FONTE               CHAR(3)       NOT NULL,
    SUBELEMENTO         VARCHAR(3)    NOT NULL,
    DATA                DATE          NOT NULL,
    FORNECEDOR          VARCHAR(14)   NOT NULL,
    HISTORICO           VARCHAR(255)  NOT NULL,
    TPCRED              VARCHAR(1)    NOT NULL,
    NUMEROOBRA          VARCHAR(8),
    TPMETA              VARCHAR(1)    NOT NULL,
    NUMEROLICI          VARCHAR(9),
    TPEMPENHO           VARCHAR(1)    NOT NULL,
    MMAA                VARCHAR(6)    NOT NULL,
    DATACAD             DATE          NOT NULL,
    VALOR_EMP           NUMERIC(18,2),
    VALOR_EMP_EXERC_ANT NUMERIC(15,2),
    VALOR_PG_ANT        NUMERIC(18,2),
    VALOR_PG_EXERC_ANT  NUMERIC(18,2),
    VALOR_LIQ_ANT       NUMERIC(18,2),
    VALOR_LIQ_EXERC_ANT NUMERIC(18,2),
    VALOR_CANC_ANT      NUMERIC(18,2),
    VALOR_CANC_EXERC_ANT NUMERIC(18,2),
    -- processed balance: least of EMP - CANC - PG and LIQ - PG
    VALOR_RP_P          NUMERIC(15,2),
    -- unprocessed balance: EMP - CANC - LIQ when positive, else 0
    VALOR_RP_NP         NUMERIC(15,2),
    OPERADOR            VARCHAR(11)   NOT NULL,
    DIVIDACONSOLIDADA   INTEGER,
    SUBELEMENTO_STN     VARCHAR(2),
    DETALHE_FT          VARCHAR(4),
    -- 'S' when inscribed without cash availability
    INSC_SEM_DISPONIB   VARCHAR(1),
    CO                  VARCHAR(4),
    -- fonte before the 2022 change of the fonte codes
    FONTE_ANT           VARCHAR(3),
    -- the day the row was inserted (DATACAD can be re-dated); deletes compare it
    DATA_INCLUSAO       DATE,
    CONSTRAINT PK_TBRESTOSAPG PRIMARY KEY (NEMP, ANO)
);
CREATE INDEX IDX_TBRESTOSAPG_MMAA ON TBRESTOSAPG (MMAA);
CREATE INDEX IDX_TBRESTOSAPG_ORGAO ON TBRESTOSAPG (ORGAO);
CREATE INDEX IDX_TBRESTOSAPG_FORNECEDOR ON TBRESTOSAPG (FORNECEDOR);

-- Cancellations of carried-over commitments, numbered over the whole table.
CREATE TABLE TBCANCEL_RESTOS (
    NUMERO_EST          INTEGER       NOT NULL,
    NEMP                INTEGER       NOT NULL,
    ANO                 VARCHAR(4)    NOT NULL,
    ORGAO               VARCHAR(5)    NOT NULL,
    DATA                DATE          NOT NULL,
    -- 'S' when the cancelled part was liquidated
    LIQUIDADO           VARCHAR(1)    NOT NULL,
    VALOR               NUMERIC(15,2) NOT NULL,
    HISTORICO           VARCHAR(120)  NOT NULL,
    MMAA                VARCHAR(6)    NOT NULL,
    DATACAD             DATE          NOT NULL,
    OPERADOR            VARCHAR(11)   NOT NULL,
    -- 'S' when liquidated in this exercise
    LIQUIDADO_EXRC      VARCHAR(1),
    CONSTRAINT PK_TBCANCEL_RESTOS PRIMARY KEY (NUMERO_EST)
);
CREATE INDEX IDX_TBCANCEL_RESTOS_MMAA ON TBCANCEL_RESTOS (MMAA);

-- Liquidations of carried-over (unprocessed) commitments.
CREATE TABLE TBLIQUIDACAO_RP (
    CODIGO              INTEGER       NOT NULL,
    PARCELA             INTEGER,
    EMPENHO             INTEGER       NOT NULL,
    ANO                 VARCHAR(4)    NOT NULL,
    DATA                DATE          NOT NULL,
    VALOR               NUMERIC(18,2) NOT NULL,
    DATANF              DATE,
    NUMERONF            VARCHAR(15),
    SERIENF             VARCHAR(12),
    MMAA                VARCHAR(6)    NOT NULL,
    OPERADOR            VARCHAR(11)   NOT NULL,
    DATACAD             DATE          NOT NULL,
    TIPO_NF             INTEGER,
    CHAVE_NFE           VARCHAR(44),
    VALOR_NF            NUMERIC(18,2),
    CONSTRAINT PK_TBLIQUIDACAO_RP PRIMARY KEY (CODIGO)
);
CREATE INDEX IDX_TBLIQUIDACAO_RP_MMAA ON TBLIQUIDACAO_RP (MMAA);

-- Restos a pagar summary: one row per managing unit, year of inscription and
-- processed flag ('S' processed, 'N' unprocessed).
CREATE TABLE TBDIVIDARP (
    ANO                 VARCHAR(4)    NOT NULL,
    PROCESSADO          VARCHAR(1)    NOT NULL,
    VL_ABERTURA         NUMERIC(18,2) NOT NULL,
    VL_INSCRICAO        NUMERIC(18,2) NOT NULL,
    VL_PAGAMENTO        NUMERIC(18,2) NOT NULL,
    VL_CANCELAMENTO     NUMERIC(18,2) NOT NULL,
    UND_GESTORA         VARCHAR(6)    NOT NULL,
    CONSTRAINT PK_TBDIVIDARP PRIMARY KEY (UND_GESTORA, ANO, PROCESSADO)
);

-- Credit decrees: one row per decree number, year and appropriation. TIPO
-- 'S' supplementary, 'E' special, 'X' extraordinary, 'A' annulment; the
-- four VALOR_ columns split the amount by funding.
CREATE TABLE TBDECRETO (
    NUMERO              VARCHAR(4)    NOT NULL,
    ANO                 VARCHAR(4)    NOT NULL,
    DATA                DATE          NOT NULL,
    ORGAO               CHAR(5)       NOT NULL,
    FUNCAO              CHAR(2)       NOT NULL,
    SUBFUNCAO           CHAR(3)       NOT NULL,
    PROGRAMA            CHAR(4)       NOT NULL,
    ACAO                CHAR(4)       NOT NULL,
    NDESP               CHAR(10)      NOT NULL,
    FONTE               CHAR(3)       NOT NULL,
    TIPO                VARCHAR(1)    NOT NULL,
    VALOR               NUMERIC(15,2) NOT NULL,
    -- funded by financial surplus
    VALOR_SF            NUMERIC(15,2) NOT NULL,
    -- funded by excess of revenue
    VALOR_EA            NUMERIC(15,2) NOT NULL,
    -- funded by annulment of appropriations
    VALOR_AD            NUMERIC(15,2) NOT NULL,
    -- funded by credit operations
    VALOR_OC            NUMERIC(15,2) NOT NULL,
    MMAA                VARCHAR(6)    NOT NULL,
    DATACAD             DATE          NOT NULL,
    -- authorising law (TBLEIS.NUMERO)
    LEI                 VARCHAR(8)    NOT NULL,
    OPERADOR            VARCHAR(11)   NOT NULL,
    CONSTRAINT PK_TBDECRETO PRIMARY KEY
        (NUMERO, ANO, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE)
);
CREATE INDEX IDX_TBDECRETO_MMAA ON TBDECRETO (MMAA);
CREATE INDEX IDX_TBDECRETO_DOTACAO ON TBDECRETO
    (ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE);

-- Reallocations between appropriations: two lines per CODIGO, TIPO 'A' the
-- annulled appropriation (credit given) and 'S' the supplemented one.
-- The column order matters: the reallocation forms insert the annulled line
-- positionally (CODIGO .. DATACAD, then OFICIO).
CREATE TABLE TBREMANEJAMENTO (
    CODIGO              INTEGER       NOT NULL,
    TIPO                VARCHAR(1)    NOT NULL,
    ORGAO               CHAR(5)       NOT NULL,
    FUNCAO              CHAR(2)       NOT NULL,
    SUBFUNCAO           CHAR(3)       NOT NULL,
    PROGRAMA            CHAR(4)       NOT NULL,
    ACAO                CHAR(4)       NOT NULL,
    NDESP               CHAR(10)      NOT NULL,
    FONTE               CHAR(3)       NOT NULL,
    ANO                 VARCHAR(5)    NOT NULL,
    VALOR               NUMERIC(15,2) NOT NULL,
    DATA                DATE          NOT NULL,
    MMAA                VARCHAR(6)    NOT NULL,
    OPERADOR            VARCHAR(11)   NOT NULL,
    DATACAD             DATE          NOT NULL,
    -- official-letter number
    OFICIO              VARCHAR(4),
    CONSTRAINT PK_TBREMANEJAMENTO PRIMARY KEY (CODIGO, TIPO)
);
CREATE INDEX IDX_TBREMANEJAMENTO_MMAA ON TBREMANEJAMENTO (MMAA);
CREATE INDEX IDX_TBREMANEJAMENTO_DOTACAO ON TBREMANEJAMENTO
    (ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE);

-- Budget reservations against an appropriation of the year's budget law
-- (its key with ANO = TBLOADESPESAS.ANOLOA).
CREATE TABLE TBRESERVAORC (
    CODIGO              INTEGER       NOT NULL,
    ORGAO               CHAR(5)       NOT NULL,
    FUNCAO              CHAR(2)       NOT NULL,
    SUBFUNCAO           CHAR(3)       NOT NULL,
    PROGRAMA            CHAR(4)       NOT NULL,
    ACAO                CHAR(4)       NOT NULL,
    NDESP               CHAR(10)      NOT NULL,
    FONTE               VARCHAR(3)    NOT NULL,
    ANO                 VARCHAR(4)    NOT NULL,
    VALORRESERVA        NUMERIC(15,2) NOT NULL,
    VALORLIBERADO       NUMERIC(15,2) NOT NULL,
    PROCESSO            VARCHAR(10),
    DATA                DATE          NOT NULL,
    OPERADOR            VARCHAR(11)   NOT NULL,
    JUSTIFICATIVA       VARCHAR(300)  NOT NULL,
    CONSTRAINT PK_TBRESERVAORC PRIMARY KEY (CODIGO)
);

-- Decree numbers reserved for an entity; a number is reserved once.
CREATE TABLE TBRESERVARDECRETO (
    NUMERO              VARCHAR(4)    NOT NULL,
    ENTIDADE            VARCHAR(20)   NOT NULL,
    CONSTRAINT PK_TBRESERVARDECRETO PRIMARY KEY (NUMERO)
);
