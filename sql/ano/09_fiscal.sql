-- Year database: fiscal-report inputs and history. The row of parameters and
-- user-entered amounts of the RREO and RGF, the execution of the health
-- (ASPS) restos a pagar per exercise, and the monthly revenue and expense of
-- the previous exercise.
-- Firebird 3, dialect 3.

-- Fiscal-report parameters and user-entered amounts of the year: a single
-- row (created with the database, 96_dados_b.sql) with the period windows
-- (bimester, semester, twelve months; MMAAAA texts rewritten by the
-- competência change and the year opening) and the amounts the RREO and RGF
-- builders read.
CREATE TABLE TBINFOR_REORGF (
    ANO_ATUA                        VARCHAR(4),
    ANO_ANTERIOR                    VARCHAR(4),
    MES_INICIO                      VARCHAR(6),
    BM_INICIO                       VARCHAR(6),
    BM_FIM                          VARCHAR(6),
    SM_INICIO                       VARCHAR(6),
    SM_FIM                          VARCHAR(6),
    AN_INICIO                       VARCHAR(6),
    AN_FIM                          VARCHAR(6),
    VL_SUPERAVITI                   NUMERIC(15,2),
    VL_REC_LIQUIDA                  NUMERIC(15,2),
    LIMITE_PESSOAL_MAX              NUMERIC(15,2),
    VL_METAS                        NUMERIC(15,2),
    UO_EDUCACAO                     VARCHAR(5),
    VL_FUNDEB                       NUMERIC(15,2),
    VL_RP_EDUCACAO                  NUMERIC(15,2),
    VL_RP_EDUCACAO_BM               NUMERIC(15,2),
    VL_CANCEL_RP_EDUCACAO           NUMERIC(15,2),
    VL_REC_INSS                     NUMERIC(15,2),
    VL_REC_INSS1                    NUMERIC(15,2),
    VL_REC_INSS2                    NUMERIC(15,2),
    VL_REC_INSS3                    NUMERIC(15,2),
    VL_REC_INSS4                    NUMERIC(15,2),
    VL_DESP_INSS                    NUMERIC(15,2),
    VL_DESP_INSS1                   NUMERIC(15,2),
    VL_DESP_INSS2                   NUMERIC(15,2),
    VL_DESP_INSS3                   NUMERIC(15,2),
    VL_DESP_INSS4                   NUMERIC(15,2),
    VL_REC_RPPS                     NUMERIC(15,2),
    VL_REC_RPPS1                    NUMERIC(15,2),
    VL_REC_RPPS2                    NUMERIC(15,2),
    VL_REC_RPPS3                    NUMERIC(15,2),
    VL_REC_RPPS4                    NUMERIC(15,2),
    VL_DESP_RPPS                    NUMERIC(15,2),
    VL_DESP_RPPS1                   NUMERIC(15,2),
    VL_DESP_RPPS2                   NUMERIC(15,2),
    VL_DESP_RPPS3                   NUMERIC(15,2),
    VL_DESP_RPPS4                   NUMERIC(15,2),
    VL_REALIZAVEL_ANO_1             NUMERIC(15,2),
    VL_REALIZAVEL_REC_PRIVA         NUMERIC(15,2),
    VL_REALIZAVEL_PASS_RECON        NUMERIC(15,2),
    ORGAORPPS                       VARCHAR(5),
    UO_SAUDE                        VARCHAR(5),
    VL_SD_FIN_FUNDEB                NUMERIC(18,2),
    VL_RP_FUNDEB                    NUMERIC(18,2),
    VL_DESP_SUPERAVIT_FUNDEB        NUMERIC(18,2),
    VL_DESP_SUPERAVIT_IMPOSTOS      NUMERIC(18,2),
    VL_REC_FUNDEB_NAO_UTILIZADO     NUMERIC(18,2),
    VL_DESP_CUSTEADA                NUMERIC(18,2),
    VL_CANCEL_RP_FUNDEB             NUMERIC(18,2),
    VL_RP_FUNDEB_BM                 NUMERIC(18,2),
    VL_RP_FUNDEB40                  NUMERIC(18,2),
    VL_DESP_SUPERAVIT_FUNDEB40      NUMERIC(18,2),
    VL_DIVIDA_CONSOL_ANT            NUMERIC(18,2),
    VL_DIVIDA_CONSOL_BIM_ANT        NUMERIC(18,2),
    VL_DIVIDA_CONSOL_BIM            NUMERIC(18,2),
    VL_METAS_RESUL_NOMINAL          NUMERIC(18,2),
    VL_DESP_ALIENACAO_INVEST        NUMERIC(18,2),
    VL_DESP_ALIENACAO_INV_FINAN     NUMERIC(18,2),
    VL_DESP_ALIENACAO_AMORT_DIV     NUMERIC(18,2),
    VL_DESP_ALIENACAO_INVEST_RP     NUMERIC(18,2),
    VL_DESP_ALIENACAO_INV_FINAN_RP  NUMERIC(18,2),
    VL_DESP_ALIENACAO_AMORT_DIV_RP  NUMERIC(18,2),
    VL_DESP_ALIEN_LIQ_INVEST        NUMERIC(18,2),
    VL_DESP_ALIEN_LIQ_INV_FINAN     NUMERIC(18,2),
    VL_DESP_ALIEN_LIQ_AMORT_DIV     NUMERIC(18,2),
    VL_DESP_ALIEN_PAG_INVEST        NUMERIC(18,2),
    VL_DESP_ALIEN_PAG_INV_FINAN     NUMERIC(18,2),
    VL_DESP_ALIEN_PAG_AMORT_DIV     NUMERIC(18,2),
    VL_DESP_ALIEN_PGRP_INVEST       NUMERIC(18,2),
    VL_DESP_ALIEN_PGRP_INV_FINAN    NUMERIC(18,2),
    VL_DESP_ALIEN_PGRP_AMORT_DIV    NUMERIC(18,2),
    VL_REAB_CREDITO                 NUMERIC(18,2),
    VL_DESP_CUST_SF_ANT             NUMERIC(18,2),
    VL_SD_FIN_SAL_EDU               NUMERIC(18,2),
    VL_INSUFIC_CONSORCIO            NUMERIC(18,2),
    VL_REC_RETENCAO_FIN_FUNDEB      NUMERIC(18,2),
    VL_REC_RETENCAO_FIN_SAL_EDUC    NUMERIC(18,2),
    VL_ARECUPERAR_FIN_FUNDEB        NUMERIC(15,2),
    VL_ARECUPERAR_FIN_SAL_EDUC      NUMERIC(15,2),
    VL_EXTRA_FIN_FUNDEB             NUMERIC(15,2),
    VL_EXTRA_FIN_SAL_EDUC           NUMERIC(15,2),
    -- health percentage of the organic law; NUMERIC(3,2) is stored in a
    -- 16-bit integer with two decimals, so it holds up to 327.67
    PERCENTUAL_SAUDE_LEI_ORG        NUMERIC(3,2)   DEFAULT 15.00,
    VL_RPNP_SEM_DISP                NUMERIC(15,2),
    VL_DESP_CUST_PM                 NUMERIC(15,2),
    VL_DESP_CUST_DCVRPC             NUMERIC(15,2),
    VL_RP_CANC_EAACL                NUMERIC(15,2),
    VL_SALDO_RP_CANC_EXERC_ANT      NUMERIC(15,2),
    VL_SALDO_RP_CANC_DEMAIS_EXERC   NUMERIC(15,2),
    VL_DESP_CUST_RP_CANC_EXERC      NUMERIC(15,2),
    VL_DESP_CUST_RP_CANC_EXERC_ANT  NUMERIC(15,2),
    VL_DESP_CUST_RP_CANC_EXERC_OUT  NUMERIC(15,2),
    VL_SUPER_FUNDEB_EXERC_ANT       NUMERIC(15,2),
    VL_SUPER_FUNDEB_OUTROS_EXERC    NUMERIC(15,2),
    VL_SUP_PERMIT_EA_FUNDEB         NUMERIC(15,2),
    VL_SUP_PERMIT_EA_COMPL          NUMERIC(15,2),
    VL_NAO_APLIC_EA_FUNDEB          NUMERIC(15,2),
    VL_NAO_APLIC_EA_COMPL           NUMERIC(15,2),
    VL_SUP_APLIC_ATE_QUAD_FUNDEB    NUMERIC(15,2),
    VL_SUP_APLIC_ATE_QUAD_COMP      NUMERIC(15,2),
    VL_SUP_AP_ATE_QD_LT_FUNDEB      NUMERIC(15,2),
    VL_SUP_AP_APOS_QD_FUNDEB        NUMERIC(15,2),
    VL_SUP_AP_APOS_QD_COMPL         NUMERIC(15,2)
);

-- Execution of the health (ASPS) restos a pagar per exercise.
CREATE TABLE TBEXECUCAO_RP_ASPS (
    EXERCICIO           VARCHAR(4)    NOT NULL,
    -- minimum to apply and amount applied
    VL_MIN_APLIC        NUMERIC(15,2) NOT NULL,
    VL_APLIC            NUMERIC(15,2) NOT NULL,
    VL_RP_INSCRITO      NUMERIC(15,2) NOT NULL,
    -- inscribed without cash availability
    VL_RP_INSC_SEM_DISP NUMERIC(15,2) NOT NULL,
    VL_RP_PAGO          NUMERIC(15,2) NOT NULL,
    VL_RP_A_PAGAR       NUMERIC(15,2) NOT NULL,
    VL_RP_CANC          NUMERIC(15,2) NOT NULL,
    CONSTRAINT PK_TBEXECUCAO_RP_ASPS PRIMARY KEY (EXERCICIO)
);

-- Revenue collected in the previous exercise per revenue code, competência,
-- fonte, managing unit, kind of entry (TIPO_LAN_REC: 1 revenue, 3 FUNDEB
-- deduction, 4 deduction of investment yields, 5 other deductions) and
-- fonte detail. FONTE is part of the key and therefore required.
CREATE TABLE TBRECEITAEXERCANT (
    RECEITA             VARCHAR(10)   NOT NULL,
    VALOR               NUMERIC(15,2) NOT NULL,
    MMAA                VARCHAR(6)    NOT NULL,
    UND_GESTORA         VARCHAR(6)    NOT NULL,
    FONTE               CHAR(3)       NOT NULL,
    VERSAO_REC          INTEGER       NOT NULL,
    TIPO_LAN_REC        INTEGER       NOT NULL,
    DETALHE_FT          VARCHAR(4)    NOT NULL,
    CONSTRAINT PK_TBRECEITAEXERCANT PRIMARY KEY
        (RECEITA, MMAA, FONTE, UND_GESTORA, TIPO_LAN_REC, DETALHE_FT)
);

-- Expense of the previous exercise per appropriation and competência:
-- committed (VALOR), liquidated and paid.
CREATE TABLE TBDESPESAEXERCANT (
    ORGAO               CHAR(5)       NOT NULL,
    FUNCAO              CHAR(2)       NOT NULL,
    SUBFUNCAO           CHAR(3)       NOT NULL,
    PROGRAMA            CHAR(4)       NOT NULL,
    ACAO                CHAR(4)       NOT NULL,
    NDESP               CHAR(10)      NOT NULL,
    FONTE               CHAR(3)       NOT NULL,
    MMAA                VARCHAR(6)    NOT NULL,
    VALOR               NUMERIC(15,2) NOT NULL,
    VALOR_LIQ           NUMERIC(18,2),
    VALOR_PG            NUMERIC(15,2),
    CONSTRAINT PK_TBDESPESAEXERCANT PRIMARY KEY
        (ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, MMAA)
);
CREATE INDEX IDX_TBDESPESAEXERCANT_MMAA ON TBDESPESAEXERCANT (MMAA);
