-- Access database (DBACESSO.FDB): the work units, the operators with their
-- levels and passwords, which work units take part in which exercise year,
-- and which operators may open which work units. Shared by every
-- installation that works on the same server.
-- Firebird 3, dialect 3.

-- Work units: one row per public body with its own data folder. ID names the
-- year databases (CAMINHO + year + "\DBKVEL.FDB"), the logo files and the
-- backup folder; CODIGO is the code shown to the user.
CREATE TABLE ACESSO (
    ID                  INTEGER       NOT NULL,
    CODIGO              VARCHAR(2)    NOT NULL,
    PREFEITURA          VARCHAR(60)   NOT NULL,
    -- data folder of the unit, ending with a separator (full local paths can be
    -- long, hence the width)
    CAMINHO             VARCHAR(255)  NOT NULL,
    MUNICIPIO           VARCHAR(30)   NOT NULL,
    ESTADO              VARCHAR(30)   NOT NULL,
    CONSTRAINT PK_ACESSO PRIMARY KEY (ID)
);

-- Operators. CPF (eleven digits) is the login key. ACESSO is the level:
-- 1 Administrador, 2 Avançado, 3 Orçamentário, 4 Financeiro,
-- 5 Orçamentário/Financeiro, 6 Consulta, 7 Orçament./Financ. incorporação.
-- GRUPO_TRAB_ESPECIFICO lists the work groups (tborgao.GRUPO_CONT) the
-- operator may open, separated by commas; empty for all groups.
--
-- Clear-text passwords are never stored: SENHA_HASH holds the salted
-- crypto_pwhash_str hash of the password and the login verifies against it.
-- SENHA is kept empty; it stays only so that older installations that still
-- read the table find the column.
CREATE TABLE OPERACAO (
    USUARIO             VARCHAR(4)    NOT NULL,
    ACESSO              INTEGER       NOT NULL,
    CPF                 VARCHAR(11),
    NOME                VARCHAR(15)   NOT NULL,
    -- 0 no access to the history copy, 1 access
    PERMISSAO           INTEGER,
    SENHA               VARCHAR(11)   DEFAULT '' NOT NULL,
    EMAIL               VARCHAR(150),
    GRUPO_TRAB_ESPECIFICO VARCHAR(20),
    SENHA_HASH          VARCHAR(128),
    CONSTRAINT UNQ1_OPERACAO_CPF UNIQUE (CPF)
);

-- Exercise years in which a work unit takes part.
CREATE TABLE ACESSOANO (
    ANO                 VARCHAR(4)    NOT NULL,
    ID_ENTIDADE         INTEGER       NOT NULL,
    CONSTRAINT PK_ACESSOANO PRIMARY KEY (ANO, ID_ENTIDADE),
    CONSTRAINT FK_ACESSOANO_ACESSO FOREIGN KEY (ID_ENTIDADE) REFERENCES ACESSO (ID)
);

-- Work units each operator may open.
CREATE TABLE ACESSO_OPERADOR (
    ENTIDADE            INTEGER       NOT NULL,
    CPF_OPERADOR        VARCHAR(11)   NOT NULL,
    CONSTRAINT PK_ACESSO_OPERADOR PRIMARY KEY (ENTIDADE, CPF_OPERADOR),
    CONSTRAINT FK_ACESSO_OPERADOR_ACESSO FOREIGN KEY (ENTIDADE) REFERENCES ACESSO (ID),
    CONSTRAINT FK_ACESSO_OPERADOR_OPERADOR FOREIGN KEY (CPF_OPERADOR) REFERENCES OPERACAO (CPF)
);
CREATE INDEX IDX_ACESSO_OPERADOR_CPF ON ACESSO_OPERADOR (CPF_OPERADOR, ENTIDADE);
