// Steps to versions 11 to 15 (the 2018 exercise, continued): STN
// sub-elements and source details, contracts, the MSC template, the
// numbering of cash rows and budget reserves.
#include "core/Contexto.h"
#include "db/Query.h"
#include "shell/versoes/Passos.h"

#include <QDate>
#include <algorithm>

namespace tavrin::versoes {

namespace {

// ---- steps to 11 and 12: STN sub-elements and source details

const QString kSqlTabelaSubelementoStn = QStringLiteral(R"(
CREATE TABLE TBSUBELEMENTO_STN (
    SUBELEMENTO  VARCHAR(2)    NOT NULL,
    NDESP        VARCHAR(10)   NOT NULL,
    DESCRICAO    VARCHAR(200)  NOT NULL,
    ATIVA        VARCHAR(1)    NOT NULL,
    ANO          VARCHAR(4)    NOT NULL,
    CONSTRAINT PK_TBSUBELEMENTO_STN PRIMARY KEY (SUBELEMENTO, NDESP, ANO)
))");

// Source detail of the social-security fontes: '0131' for the bodies of
// the executive and others (PODER above '1'), '0231' for the chamber.
void detalharFontes(Atualizador& a, db::Transaction& t, const QString& tabela, bool soNulos)
{
    // With soNulos both updates touch only rows that have no detail yet, which lets passo12 fill
    // gaps and keep values already set. The condition is glued to the end of each statement, so
    // its text must begin with " and ". Rows of other fontes match neither update, and the callers
    // give them '0000' themselves.
    const QString filtro = soNulos ? QStringLiteral(" and DETALHE_FT is null") : QString();
    a.exec(t, QStringLiteral("update %1 set DETALHE_FT = '0131' where FONTE in ('410', '420') and ORGAO in "
                             "(select CODIGO from TBORGAO where PODER > '1')%2")
                  .arg(tabela, filtro));
    a.exec(t, QStringLiteral("update %1 set DETALHE_FT = '0231' where FONTE in ('410', '420') and ORGAO in "
                             "(select CODIGO from TBORGAO where PODER = '1')%2")
                  .arg(tabela, filtro));
}

// A receipt keeps its STN code only while the list contains it. Any code left over without a match
// would make the foreign key that passo11 puts back fail.
const QString kSqlLigarStnExistentes = QStringLiteral(R"(
update TBRECEITA r set CODIGOSTN = null
 where CODIGOSTN is not null and not exists (select 1 from TBRECEITA_STNTCE s where s.CODIGO = r.CODIGOSTN))");

// Structure comes first, then the data in one block, then the foreign key, and the version last.
// The key to the STN list has to be off while that list is emptied and reloaded, and can return
// only when every remaining CODIGOSTN has a match.
bool passo11(db::Database& banco)
{
    Atualizador a(banco);
    a.criarTabela("TBSUBELEMENTO_STN", kSqlTabelaSubelementoStn);
    for (const char* tabela : {"TBEMPENHO", "TBRESTOSAPG"}) {
        a.adicionarColuna(tabela, "SUBELEMENTO_STN", "VARCHAR(2)");
        a.adicionarColuna(tabela, "DETALHE_FT", "VARCHAR(4)");
    }
    a.adicionarColuna("TBCAIXA", "DETALHE_FT", "VARCHAR(4)");
    a.soltarColuna("TBRECEITA_STNTCE", "CODSUPERIOR");
    a.alargarTexto("TBRECEITA_STNTCE", "DESCRICAO", "VARCHAR", 200);
    // Receipts still point at the list, so the key must go before the delete below.
    a.soltarRestricao("TBRECEITA", "FK_TBRECEITA_TBRECEITA_STNTCE");
    // The list is emptied before ANO is added because the column is NOT NULL and old rows would
    // have no year to put in it.
    a.dados([&](db::Transaction& t) { a.exec(t, QStringLiteral("delete from TBRECEITA_STNTCE")); });
    a.adicionarColuna("TBRECEITA_STNTCE", "ANO", "VARCHAR(4) NOT NULL");
    a.definirNaoNula("TBRECEITA_STNTCE", "ANO", true);

    a.dados([&](db::Transaction& t) {
        a.exec(t, QStringLiteral("delete from TBSUBELEMENTO_STN"));
        a.script(t, QStringLiteral("TBSUBELEMENTO_STN_2019.sql"));
        a.script(t, QStringLiteral("TBFONTE_2019.sql"));
        a.execTolerante(t, QStringLiteral("delete from TBFONTE where CODIGO = '970'"));
        for (const char* tabela : {"TBEMPENHO", "TBRESTOSAPG"}) {
            // Every row gets the neutral '0000' first and detalharFontes then overwrites the
            // social-security ones. In the opposite order the '0131' and '0231' values would be
            // lost.
            a.exec(t, QStringLiteral("update %1 set SUBELEMENTO_STN = '00', DETALHE_FT = '0000'").arg(tabela));
            detalharFontes(a, t, tabela, false);
        }
        a.exec(t, QStringLiteral("update TBCAIXA set DETALHE_FT = '0000'"));
        // Cash rows are selected by TPPAGO alone, without looking at the orgao, so '0231' is not
        // given to any of them here.
        a.exec(t, QStringLiteral("update TBCAIXA set DETALHE_FT = '0131' where TPPAGO in ('410', '420')"));
        // Codes the 2019 list no longer has; kept when a budget row still uses them.
        for (const char* codigo : {"1768100000", "7768100000"})
            a.execTolerante(t, QStringLiteral("delete from TBRECEITA where CODIGO = :c"), {{"c", codigo}});
        a.script(t, QStringLiteral("TBRECEITA_STN_2019.sql"));
        // Runs after the scripts and the deletes, so the links are compared with the list in its
        // final state, just before the key is created again.
        a.exec(t, kSqlLigarStnExistentes);
    });
    a.criarRestricao("TBRECEITA", "FK_TBRECEITA_TBRECEITA_STNTCE", kChaveReceitaStn);
    a.concluir(11);
    return true;
}

// The contract number is unique only within one supplier's participation in one bidding process
// and managing unit. That is why the contracts created by passo12 can all be number '1'.
const QString kSqlTabelaContrato = QStringLiteral(R"(
CREATE TABLE TBCONTRATO (
    NUMERO       VARCHAR(12)    NOT NULL,
    LICITACAO    VARCHAR(9)     NOT NULL,
    TIPOLICI     CHAR(2)        NOT NULL,
    UND_GESTORA  VARCHAR(6)     NOT NULL,
    FORNECEDOR   VARCHAR(14)    NOT NULL,
    DATA         DATE           NOT NULL,
    VALOR        NUMERIC(15,2)  NOT NULL,
    OPERADOR     VARCHAR(11)    NOT NULL,
    DATACAD      DATE           NOT NULL,
    CONSTRAINT PK_TBCONTRATO PRIMARY KEY (NUMERO, LICITACAO, TIPOLICI, UND_GESTORA, FORNECEDOR)
))");

// The table has no key, so loading a script twice would double its rows; the steps that load it
// delete first or recreate the table. The %1 after IC6 is a slot for further columns, which
// passo12 fills with nothing.
const QString kSqlTabelaTemplateMsc = QStringLiteral(R"(
CREATE TABLE TBTEMPLATE_MSC (
    CODIGO  VARCHAR(10)  NOT NULL,
    IC1     VARCHAR(2),
    IC2     VARCHAR(2),
    IC3     VARCHAR(2),
    IC4     VARCHAR(2),
    IC5     VARCHAR(2),
    IC6     VARCHAR(2),%1
    ANO     VARCHAR(4)   NOT NULL,
    VERSAO  INTEGER      NOT NULL
))");

// The number is fixed at '1', the mark by which passo13 later finds these contracts. DATACAD
// receives the day the step runs, not the day of the participation.
const QString kSqlContratoDaParticipacao = QStringLiteral(R"(
insert into TBCONTRATO (NUMERO, LICITACAO, TIPOLICI, UND_GESTORA, FORNECEDOR, VALOR, DATA, OPERADOR, DATACAD)
values ('1', :numero, :tipo, :ug, :fornecedor, :valor, :data, :operador, :hoje))");

// Creates one contract for each participation in TBLICIFORNEC, copying its key, supplier and
// amount. The reading query uses the same transaction as the inserts, and the foreign key made
// earlier in passo12 holds because each contract comes from a row just read.
void contratosDasParticipacoes(Atualizador& a, db::Transaction& t)
{
    db::Query q(a.banco(), &t);
    q.setSql(QStringLiteral("select NUMERO, TIPOLICI, UND_GESTORA, FORNECEDOR, VALOR, DATA "
                            "from TBLICIFORNEC order by NUMERO"));
    q.open();
    for (; !q.eof(); q.next()) {
        // TBCONTRATO.DATA does not accept null, so a participation without a date is entered as 1
        // January 2018.
        const QDate data = q.field("DATA").isNull() ? QDate(2018, 1, 1) : q.field("DATA").asDate();
        // Uses the tolerant call, as passo11 does for deletes that may be refused, because each
        // participation is handled on its own.
        a.execTolerante(t, kSqlContratoDaParticipacao,
                        {{"numero", q.field("NUMERO")},
                         {"tipo", q.field("TIPOLICI")},
                         {"ug", q.field("UND_GESTORA")},
                         {"fornecedor", q.field("FORNECEDOR")},
                         {"valor", q.field("VALOR")},
                         {"data", data},
                         {"operador", ctx().CpfOperador},
                         {"hoje", QDate::currentDate()}});
    }
}

// TBCONTRATO and its key must exist before concluir, whose data block ends by filling the table.
// The block also repairs rows that came in without details after passo11, leaving the ones already
// filled alone.
bool passo12(db::Database& banco)
{
    Atualizador a(banco);
    a.criarTabela("TBCONTRATO", kSqlTabelaContrato);
    a.criarRestricao("TBCONTRATO", "FK_TBCONTRATO_TBLICIFORNEC",
                     "FOREIGN KEY (LICITACAO, TIPOLICI, FORNECEDOR, UND_GESTORA) "
                     "REFERENCES TBLICIFORNEC (NUMERO, TIPOLICI, FORNECEDOR, UND_GESTORA)");
    a.adicionarColuna("TBADITIVOLICI", "CONTRATO", "VARCHAR(12)");
    a.criarTabela("TBTEMPLATE_MSC", kSqlTabelaTemplateMsc.arg(QString()));
    a.adicionarColuna("TBLANCONTABIL", "MSC_AI", "VARCHAR(10)");
    a.adicionarColuna("TBLANCONTABIL", "MSC_ES", "VARCHAR(10)");
    a.concluir(12, [&](db::Transaction& t) {
        for (const char* tabela : {"TBEMPENHO", "TBRESTOSAPG"}) {
            a.exec(t, QStringLiteral("update %1 set SUBELEMENTO_STN = '00' where SUBELEMENTO_STN is null").arg(tabela));
            // Must come before the '0000' update: that one fills every remaining null, and with
            // soNulos true nothing would then be left for this call to find.
            detalharFontes(a, t, tabela, true);
            a.exec(t, QStringLiteral("update %1 set DETALHE_FT = '0000' where DETALHE_FT is null").arg(tabela));
        }
        a.exec(t, QStringLiteral(
                      "update TBCAIXA set DETALHE_FT = '0131' where DETALHE_FT is null and TPPAGO in ('410', '420')"));
        a.exec(t, QStringLiteral("update TBCAIXA set DETALHE_FT = '0000' where DETALHE_FT is null"));
        a.exec(t, QStringLiteral("delete from TBTEMPLATE_MSC"));
        a.script(t, QStringLiteral("TBTEMPLATE_MSC.sql"));
        contratosDasParticipacoes(a, t);
    });
    return true;
}

// The order of the two updates matters. Take a participation of 1000.00 with contract '1' at
// 900.00 and contract '2' at 200.00: the first update sets contract '1' to 1000.00, the second
// sets the participation to 1200.00. Applied again, the pair would start from 1200.00 and reach
// 1400.00, so it belongs to this one version change.
bool passo13(db::Database& banco)
{
    Atualizador a(banco);
    a.concluir(13, [&](db::Transaction& t) {
        a.exec(t, QStringLiteral(R"(
update TBCONTRATO c set VALOR = (select f.VALOR from TBLICIFORNEC f
                                   where f.NUMERO = c.LICITACAO and f.TIPOLICI = c.TIPOLICI
                                     and f.FORNECEDOR = c.FORNECEDOR and f.UND_GESTORA = c.UND_GESTORA)
 where c.NUMERO = '1')"));
        a.exec(t, QStringLiteral(R"(
update TBLICIFORNEC f set VALOR = (select sum(c.VALOR) from TBCONTRATO c
                                     where c.LICITACAO = f.NUMERO and c.TIPOLICI = f.TIPOLICI
                                       and c.FORNECEDOR = f.FORNECEDOR and c.UND_GESTORA = f.UND_GESTORA))"));
    });
    return true;
}

// ---- step to 14: cash row IDs, commitment authorisations, budget reserves

const QString kSqlGatilhoCaixa = QStringLiteral(R"(
CREATE TRIGGER INC_SEQUENCIA FOR TBCAIXA ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
  IF (NEW.ID IS NULL OR NEW.ID = 0) THEN
    NEW.ID = GEN_ID(GEN_SEQ_CAIXA, 1);
END)");

// The key leaves out TIPO_RECURSO, so a managing unit, orgao and NDESP have a single row whatever
// the resource type. All twelve amounts are NOT NULL, and an insert has to write zero where there
// is nothing.
const QString kSqlTabelaAutorEmpenho = QStringLiteral(R"(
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
))");

// ANO is created nullable although it is part of the link to TBLOADESPESAS; passo15 makes it
// mandatory. CODIGO has no trigger or sequence in this step, so the inserting code supplies it.
const QString kSqlTabelaReserva = QStringLiteral(R"(
CREATE TABLE TBRESERVAORC (
    CODIGO         INTEGER        NOT NULL,
    ORGAO          CHAR(5)        NOT NULL,
    FUNCAO         CHAR(2)        NOT NULL,
    SUBFUNCAO      CHAR(3)        NOT NULL,
    PROGRAMA       CHAR(4)        NOT NULL,
    ACAO           CHAR(4)        NOT NULL,
    NDESP          CHAR(10)       NOT NULL,
    FONTE          VARCHAR(3)     NOT NULL,
    ANO            VARCHAR(4),
    VALORRESERVA   NUMERIC(15,2)  NOT NULL,
    VALORLIBERADO  NUMERIC(15,2)  NOT NULL,
    PROCESSO       VARCHAR(10),
    DATA           DATE           NOT NULL,
    OPERADOR       VARCHAR(11)    NOT NULL,
    CONSTRAINT PK_TBRESERVAORC PRIMARY KEY (CODIGO)
))");

// New cash rows are numbered from here on, or past the highest number when
// a large year's rows already reach it.
constexpr int kInicioIdCaixa = 90000;

// Cash IDs are built in a fixed order: column, generator, numbering of old rows, NOT NULL and
// UNIQUE, trigger, and last the jump to the starting number. NOT NULL and UNIQUE would fail on
// rows not yet numbered, and jumping earlier would give old rows numbers above kInicioIdCaixa.
bool passo14(db::Database& banco)
{
    Atualizador a(banco);
    a.adicionarColuna("TBCAIXA", "ID", "INTEGER");
    a.adicionarColuna("TBCAIXA", "ESTORNO_ID", "INTEGER");
    if (!a.gerador("GEN_SEQ_CAIXA"))
        a.ddl(QStringLiteral("CREATE SEQUENCE GEN_SEQ_CAIXA"));
    // Existing rows are numbered by the cash generator (nothing creates the
    // other generator name once used here), continuing after any ID given.
    a.dados([&](db::Transaction& t) {
        // Brings the generator up to the highest ID in use before it numbers anything. With a
        // highest ID of 500 and the generator at 120, it advances by 380 and the next row gets
        // 501. A generator already at or past the highest ID is left where it is.
        const qint64 maior = a.valor(t, QStringLiteral("select coalesce(max(ID), 0) from TBCAIXA")).asInteger();
        // An increment of 0 reads the generator without moving it.
        const qint64 atual =
            a.valor(t, QStringLiteral("select gen_id(GEN_SEQ_CAIXA, 0) from RDB$DATABASE")).asInteger();
        if (atual < maior)
            a.valor(t, QStringLiteral("select gen_id(GEN_SEQ_CAIXA, :d) from RDB$DATABASE"), {{"d", maior - atual}});
        a.exec(t, QStringLiteral("update TBCAIXA set ID = gen_id(GEN_SEQ_CAIXA, 1) where ID is null"));
    });
    a.definirNaoNula("TBCAIXA", "ID", true);
    a.criarRestricao("TBCAIXA", "UNQ1_TBCAIXA", "UNIQUE (ID)");
    if (!a.gatilho("INC_SEQUENCIA"))
        a.ddl(kSqlGatilhoCaixa);
    // With 12000 numbered rows the start is 90000; with 95000 it is 95000, so new numbers do not
    // run into old ones.
    const qint64 inicio = std::max<qint64>(
        kInicioIdCaixa, a.banco().value(QStringLiteral("select coalesce(max(ID), 0) from TBCAIXA")).asInteger());
    // Restarts only upwards. A generator already at or beyond the start keeps its position, since
    // moving it back could hand out IDs that rows already have.
    if (a.banco().value(QStringLiteral("select gen_id(GEN_SEQ_CAIXA, 0) from RDB$DATABASE")).asInteger() < inicio)
        a.ddl(QStringLiteral("ALTER SEQUENCE GEN_SEQ_CAIXA RESTART WITH %1").arg(inicio));

    // The comparison includes column order, so a key with the same columns arranged differently
    // also causes a rebuild. The table is recreated empty: its old rows are not copied.
    if (a.colunasRestricao("PK_TBAUTOR_EMPENHO") != QStringList{"UND_GESTORA", "ORGAO", "NDESP"}) {
        a.soltarTabela("TBAUTOR_EMPENHO");
        a.ddl(kSqlTabelaAutorEmpenho);
    }
    a.criarRestricao("TBAUTOR_EMPENHO", "FK_TBAUTOR_EMPENHO_TBEMPRESA",
                     "FOREIGN KEY (UND_GESTORA) REFERENCES TBEMPRESA (UND_GESTORA)");
    a.criarTabela("TBRESERVAORC", kSqlTabelaReserva);
    a.criarRestricao("TBRESERVAORC", "FK_TBRESERVAORC_TBLOADESPESAS",
                     "FOREIGN KEY (ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, ANO) "
                     "REFERENCES TBLOADESPESAS (ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, ANOLOA)");
    a.concluir(14, [&](db::Transaction& t) {
        // The insert selects from RDB$DATABASE, which has exactly one row, so it adds one record
        // or, when the code already exists with type 1, none.
        a.exec(t, QStringLiteral(R"(
insert into TBRECDESP_EXTRA (CODIGO, DESCR, TIPO)
select '10000016', 'Depósitos', 1 from RDB$DATABASE
 where not exists (select 1 from TBRECDESP_EXTRA where CODIGO = '10000016' and TIPO = 1))"));
        a.exec(t, QStringLiteral("delete from TBTEMPLATE_MSC where ANO = '2019'"));
    });
    return true;
}

// JUSTIFICATIVA is added nullable, filled with an empty text and only then made mandatory, because
// reserves entered since passo14 would have null in it.
bool passo15(db::Database& banco)
{
    Atualizador a(banco);
    a.adicionarColuna("TBRESERVAORC", "JUSTIFICATIVA", "VARCHAR(300)");
    a.dados([&](db::Transaction& t) {
        a.exec(t, QStringLiteral("update TBRESERVAORC set JUSTIFICATIVA = '' where JUSTIFICATIVA is null"));
    });
    a.definirNaoNula("TBRESERVAORC", "JUSTIFICATIVA", true);
    a.definirNaoNula("TBRESERVAORC", "ANO", true);
    a.concluir(15);
    return true;
}

} // namespace

// The steps live in an unnamed namespace, so this map is how the rest of the program reaches them.
// The key must equal the number the step passes to concluir.
void registrarPassos11a15(std::map<int, PassoVersao>& p)
{
    p[11] = passo11;
    p[12] = passo12;
    p[13] = passo13;
    p[14] = passo14;
    p[15] = passo15;
}

} // namespace tavrin::versoes
