-- Year database: report work tables. Report builders fill them and the
-- print layouts and exporters read the rows back; they hold no data of
-- record. A builder first deletes its own rows (its report code and, where
-- the table has OPERADOR, the current operator's CPF), inserts the computed
-- rows in one batch, and the layout reads the rows of that code and
-- operator, so several operators can prepare the same report at once.
-- Firebird 3, dialect 3. No keys: the same report code and row key may
-- legitimately be written by several operators.

-- Accounting and fiscal report rows (RREO annexes 200-209, RGF 802, journal
-- balances and trial balance 898/899 and 798/799 of the previous year, DCASP
-- statements 1-5, pension-fund statement 1000, ...).
CREATE TABLE TBREL_CONTABIL (
    RELATORIO           INTEGER       NOT NULL,
    SEQUENCIA           INTEGER,
    TIPO                VARCHAR(10),
    SIT                 VARCHAR(10),
    REFERENCIA1         VARCHAR(10),
    REFERENCIA2         VARCHAR(20),
    REFERENCIA3         VARCHAR(100),
    RECEITA             VARCHAR(10),
    ORGAO               VARCHAR(5),
    FUNCAO              VARCHAR(2),
    SUBFUNCAO           VARCHAR(3),
    PROGRAMA            VARCHAR(4),
    ACAO                VARCHAR(4),
    NDESP               VARCHAR(10),
    FONTE               VARCHAR(3),
    DESC1               VARCHAR(255),
    DESC2               VARCHAR(255),
    VALOR01             NUMERIC(18,2),
    VALOR02             NUMERIC(18,2),
    VALOR03             NUMERIC(18,2),
    VALOR04             NUMERIC(18,2),
    VALOR05             NUMERIC(18,2),
    VALOR06             NUMERIC(18,2),
    VALOR07             NUMERIC(18,2),
    VALOR08             NUMERIC(18,2),
    VALOR09             NUMERIC(18,2),
    VALOR10             NUMERIC(18,2),
    VALOR11             NUMERIC(18,2),
    VALOR12             NUMERIC(18,2),
    TOTAL01             NUMERIC(18,2),
    TOTAL02             NUMERIC(18,2),
    TOTAL03             NUMERIC(18,2),
    TOTAL04             NUMERIC(18,2),
    TOTAL05             NUMERIC(18,2),
    TOTAL06             NUMERIC(18,2),
    TOTAL07             NUMERIC(18,2),
    TOTAL08             NUMERIC(18,2),
    TOTAL09             NUMERIC(18,2),
    TOTAL10             NUMERIC(18,2),
    TOTAL11             NUMERIC(18,2),
    TOTAL12             NUMERIC(18,2),
    UND_GESTORA         VARCHAR(6),
    -- indentation level of the row
    NIVEL               INTEGER,
    -- CPF of the operator the rows belong to (empty for shared codes)
    OPERADOR            VARCHAR(11)
);
CREATE INDEX IDX_TBREL_CONTABIL_REL ON TBREL_CONTABIL (RELATORIO, OPERADOR);

-- Rows of the planning and execution listings; each builder owns its REL
-- codes. Read ordered by REL, TIPO and SIT.
CREATE TABLE TBREL01 (
    REL                 CHAR(3)       NOT NULL,
    TIPO                CHAR(4),
    SIT                 CHAR(3)       NOT NULL,
    REFERENCIA1         CHAR(10),
    REFERENCIA2         CHAR(20),
    ORGAO               CHAR(5),
    FUNCAO              CHAR(2),
    SUBFUNCAO           CHAR(3),
    PROGRAMA            CHAR(4),
    ACAO                CHAR(4),
    NDESP               CHAR(10),
    FONTE               CHAR(3),
    DESC0               VARCHAR(50),
    DESC1               VARCHAR(50),
    DESC2               VARCHAR(50),
    DESC3               VARCHAR(50),
    VALOR01             NUMERIC(15,2),
    VALOR02             NUMERIC(15,2),
    VALOR03             NUMERIC(15,2),
    VALOR04             NUMERIC(15,2),
    VALOR05             NUMERIC(15,2),
    VALOR06             NUMERIC(15,2),
    VALOR07             NUMERIC(15,2),
    VALOR08             NUMERIC(15,2),
    VALOR09             NUMERIC(15,2),
    VALOR10             NUMERIC(15,2),
    TOT01               NUMERIC(15,2),
    TOT02               NUMERIC(15,2),
    TOT03               NUMERIC(15,2),
    TOT04               NUMERIC(15,2),
    TOT05               NUMERIC(15,2),
    TOT06               NUMERIC(15,2),
    TOT07               NUMERIC(15,2),
    TOT08               NUMERIC(15,2),
    TOT09               NUMERIC(15,2),
    TOT10               NUMERIC(15,2),
    VALOR11             NUMERIC(15,2),
    VALOR12             NUMERIC(15,2),
    -- CPF of the operator the rows belong to (eleven digits)
    OPERADOR            VARCHAR(11)
);
CREATE INDEX IDX_TBREL01_REL ON TBREL01 (REL, OPERADOR);

-- Expense rows per appropriation for the planning and execution reports.
-- No operator column: the monthly re-aggregation deletes all rows before
-- refilling them, and the planning builders keep their own REL codes.
CREATE TABLE TBDESPFOR (
    CODIGO              CHAR(10),
    REL                 CHAR(3),
    ORGAO               CHAR(5),
    FUNCAO              CHAR(2),
    SUBFUNCAO           CHAR(3),
    PROGRAMA            CHAR(4),
    ACAO                CHAR(4),
    NDESP               CHAR(10),
    FONTE               CHAR(3),
    -- programme of work: the classification concatenated
    PTRAB               CHAR(32),
    VALORLEI            NUMERIC(15,2),
    VALORMOV            NUMERIC(15,2),
    VALORBIM            NUMERIC(15,2),
    VALOR1PPA           NUMERIC(15,2),
    VALOR2PPA           NUMERIC(15,2),
    VALOR3PPA           NUMERIC(15,2),
    VALOR4PPA           NUMERIC(15,2),
    DATALEI             DATE,
    DATAMOV             DATE,
    -- kept with two decimals like every amount the program writes here
    VLEMPMES            NUMERIC(15,2),
    VLEMPATEMES         NUMERIC(15,2),
    VLLIQMES            NUMERIC(15,2),
    VLLIQATEMES         NUMERIC(15,2),
    VLLIQBIM            NUMERIC(15,2),
    VLPGMES             NUMERIC(15,2),
    VLPGATEMES          NUMERIC(15,2),
    VLPGBIM             NUMERIC(15,2)
);
CREATE INDEX IDX_TBDESPFOR_REL ON TBDESPFOR (REL);

-- Revenue rows per revenue-code level for the planning and execution
-- reports; whoever fills it empties the whole table first.
CREATE TABLE TBRECFOR (
    CODIGO              CHAR(10),
    VALORLEI            NUMERIC(15,2),
    VALORMES            NUMERIC(15,2),
    VALORATMES          NUMERIC(15,2),
    VALORBIM            NUMERIC(15,2),
    VALORANO1PPA        NUMERIC(15,2),
    VALORANO2PPA        NUMERIC(15,2),
    VALORANO3PPA        NUMERIC(15,2),
    VALORANO4PPA        NUMERIC(15,2),
    DATALEI             DATE,
    DATAMOV             DATE,
    -- net of deductions
    VALORANO1PPA_RED    NUMERIC(18,2),
    VALORANO2PPA_RED    NUMERIC(18,2),
    VALORANO3PPA_RED    NUMERIC(18,2),
    VALORANO4PPA_RED    NUMERIC(18,2),
    VALORLEI_RED        NUMERIC(18,2),
    FONTE               VARCHAR(3)
);
CREATE INDEX IDX_TBRECFOR_CODIGO ON TBRECFOR (CODIGO);
