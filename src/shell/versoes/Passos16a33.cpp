// Steps to versions 16 to 33 (the 2019 exercise): the 2019 chart and MSC
// template, carried-over commitment dates, LDO groups, fiscal-report inputs,
// accounting-event corrections, the participatory budget and debt interest.
#include "shell/versoes/Passos.h"

#include <QDate>

namespace tavrin::versoes {

namespace {

// Works only in a 2019 database. Elsewhere it returns true without calling concluir, so success
// here does not imply that the version moved on.
bool passo16(db::Database& banco)
{
    Atualizador a(banco);
    if (!a.ano("2019"))
        return true; // nothing to do outside 2019; the version stays
    // The replacements accompany the new chart: accounting events crediting an account that was
    // renumbered have to follow it. The first pair, 211110201 to 211110101, is applied again by
    // passo20.
    recarregarPlano(a, {QStringLiteral("TBCONTABIL_PCASP_2019.sql"),
                        true,
                        false,
                        false,
                        {{"CONTA_CRED", "211110201", "211110101"}, {"CONTA_CRED", "421110101", "421120101"}}});
    a.concluir(16, [&](db::Transaction& t) {
        // TBTEMPLATE_MSC has no key to stop duplicates, so the 2019 rows go before the script
        // brings them in. Rows of other years stay.
        a.exec(t, QStringLiteral("delete from TBTEMPLATE_MSC where ANO = '2019'"));
        a.script(t, QStringLiteral("TBTEMPLATE_MSC_2019.sql"));
        a.exec(t, QStringLiteral("update TBRESTOSAPG set DATACAD = '2018-12-12'"));
    });
    return true;
}

// The columns are dropped in any exercise, but the version is recorded only in 2019, in line with
// passo16, which also holds other years back.
bool passo17(db::Database& banco)
{
    Atualizador a(banco);
    for (const char* c : {"VLISS", "VLIRRF", "VLINSS", "VLPROP", "VLDIV"})
        a.soltarColuna("TBEMPENHO", c);
    if (a.ano("2019"))
        a.concluir(17);
    return true;
}

const QString kSqlTabelaOrcDemoc = QStringLiteral(R"(
CREATE TABLE TBORC_DEMOC (
    CODIGO     INTEGER       NOT NULL,
    REGIAO     INTEGER       NOT NULL,
    DESCRICAO  VARCHAR(600)  NOT NULL,
    CONSTRAINT PK_TBORC_DEMOC PRIMARY KEY (CODIGO)
))");

// Table and column are created before concluir, whose block then rearranges the LDO rows. Within
// it the order counts: the regrouping, the two new rows, and the reload of report 77.
bool passo18(db::Database& banco)
{
    Atualizador a(banco);
    a.criarTabela("TBORC_DEMOC", kSqlTabelaOrcDemoc);
    a.adicionarColuna("TBEMPENHO", "ORC_DEMOC", "INTEGER");
    a.concluir(18, [&](db::Transaction& t) {
        a.exec(t, QStringLiteral("update TBLDO set GRUPO = 2 where SEQUENCIA between 3 and 7"));
        for (int sequencia : {3, 4})
            a.exec(t,
                   QStringLiteral("insert into TBLDO (RELATORIO, SEQUENCIA, GRUPO, VALOR01, VALOR02, VALOR03) "
                                  "values (6, :s, 1, 0, 0, 0)"),
                   {{"s", sequencia}});
        // Clears report 77 so that the script does not add to old lines. This also discards what
        // the regrouping above did to that report.
        a.exec(t, QStringLiteral("delete from TBLDO where RELATORIO = 77"));
        a.script(t, QStringLiteral("tbLDO77.sql"));
        a.exec(t, QStringLiteral("update TBINFOR_REORGF set VL_REC_RETENCAO_FIN_SAL_EDUC = 0.00, "
                                 "VL_REC_RETENCAO_FIN_FUNDEB = 0.00"));
        // Selects by prefix: 821110100 would be changed, 821120100 would not.
        a.exec(t, QStringLiteral("update TBCONTABIL_PCASP set TIPO_CC = 3 where CODIGO starting with '82111'"));
    });
    return true;
}

// There is no where clause, so every row of TBRESTOSAPG gets the same date and period and the
// previous values are lost. MMAA is month then year: "122018" stands for December 2018.
void datarRestos(Atualizador& a, db::Transaction& t, const QDate& datacad, const char* mmaa)
{
    a.exec(t, QStringLiteral("update TBRESTOSAPG set DATACAD = :d, MMAA = :m"), {{"d", datacad}, {"m", mmaa}});
}

// Applies in any exercise. The values last only until passo20 and passo21 write the same two
// columns again.
bool passo19(db::Database& banco)
{
    Atualizador a(banco);
    a.concluir(19, [&](db::Transaction& t) { datarRestos(a, t, QDate(2018, 12, 12), "122018"); });
    return true;
}

// The account correction repeats a replacement of passo16, but without the year test, so databases
// of other exercises receive it too.
bool passo20(db::Database& banco)
{
    Atualizador a(banco);
    a.concluir(20, [&](db::Transaction& t) {
        datarRestos(a, t, QDate(2018, 1, 1), "012019");
        a.exec(t,
               QStringLiteral("update TBEVENTO_CONTABIL set CONTA_CRED = '211110101' where CONTA_CRED = '211110201'"));
    });
    return true;
}

// The last of the three steps in this group that date the carried-over commitments, so its values
// replace those of passo19 and passo20. Date and period both follow the exercise: 1 January 2019
// with "012019" in 2019, otherwise 1 January 2018 with "012018".
bool passo21(db::Database& banco)
{
    Atualizador a(banco);
    a.concluir(21, [&](db::Transaction& t) {
        if (a.ano("2019"))
            datarRestos(a, t, QDate(2019, 1, 1), "012019");
        else
            datarRestos(a, t, QDate(2018, 1, 1), "012018");
        a.exec(t, QStringLiteral(R"(
update TBLDO set GRUPO = 1
 where RELATORIO in (2, 3, 5, 9)
    or (RELATORIO in (1, 4) and SEQUENCIA <= 7)
    or (RELATORIO = 7 and SEQUENCIA <= 20))"));
    });
    return true;
}

// The four new columns are null in existing rows, so they are set to zero in every exercise. The
// two older retention columns are reset only in 2019; other years keep what they hold.
bool passo22(db::Database& banco)
{
    Atualizador a(banco);
    const char* novas[] = {"VL_ARECUPERAR_FIN_FUNDEB", "VL_ARECUPERAR_FIN_SAL_EDUC", "VL_EXTRA_FIN_FUNDEB",
                           "VL_EXTRA_FIN_SAL_EDUC"};
    for (const char* c : novas)
        a.adicionarColuna("TBINFOR_REORGF", c, "NUMERIC(15,2)");
    a.concluir(22, [&](db::Transaction& t) {
        if (a.ano("2019"))
            a.exec(t, QStringLiteral("update TBINFOR_REORGF set VL_REC_RETENCAO_FIN_FUNDEB = 0.00, "
                                     "VL_REC_RETENCAO_FIN_SAL_EDUC = 0.00"));
        // Column names cannot be bound as parameters, so they go into the text with arg; they come
        // from the fixed list above.
        for (const char* c : novas)
            a.exec(t, QStringLiteral("update TBINFOR_REORGF set %1 = 0.00").arg(c));
    });
    return true;
}

// The start value is the first day of the exercise, 1 January 2019 for "2019". The exercise must
// be numeric, since toInt gives 0 for other text and QDate has no year 0.
bool passo23(db::Database& banco)
{
    Atualizador a(banco);
    a.adicionarColuna("TBEMPRESA", "DATA_ENVIO_TCE", "DATE");
    a.concluir(23, [&](db::Transaction& t) {
        a.exec(t, QStringLiteral("update TBEMPRESA set DATA_ENVIO_TCE = :d"),
               {{"d", QDate(a.anoExercicio().toInt(), 1, 1)}});
    });
    return true;
}

// Changes one side of one accounting rule. The column name becomes part of the statement and must
// be a constant such as CONTA_DEB or CONTA_CRED, while account and rule number are bound. A rule
// that does not exist simply updates no row.
void contaDaRegra(Atualizador& a, db::Transaction& t, int regra, const char* coluna, const char* conta)
{
    a.exec(t, QStringLiteral("update TBEVENTO_CONTABIL set %1 = :conta where CODIGO = :regra").arg(coluna),
           {{"conta", conta}, {"regra", regra}});
}

bool passo24(db::Database& banco)
{
    Atualizador a(banco);
    a.concluir(24, [&](db::Transaction& t) { contaDaRegra(a, t, 144, "CONTA_DEB", "372110400"); });
    return true;
}

// Rule 136 needs two calls because each call changes a single side; rule 164 keeps its debit
// account.
bool passo25(db::Database& banco)
{
    Atualizador a(banco);
    a.concluir(25, [&](db::Transaction& t) {
        contaDaRegra(a, t, 164, "CONTA_CRED", "211310100");
        contaDaRegra(a, t, 136, "CONTA_DEB", "312230100");
        contaDaRegra(a, t, 136, "CONTA_CRED", "211430101");
    });
    return true;
}

// Each table has its own list because the column names differ: FTEDUC in TBRESTOSAPG, EDUCACAO in
// TBEMPENHO, EDUC in TBLOADESPESAS. Only structure changes, so concluir gets no data block.
bool passo26(db::Database& banco)
{
    Atualizador a(banco);
    for (const char* c : {"SAUDE", "FTSAUDE", "FTE", "EDUC"})
        a.soltarColuna("TBLOADESPESAS", c);
    for (const char* c : {"EDUCACAO", "SAUDE"})
        a.soltarColuna("TBEMPENHO", c);
    for (const char* c : {"FTSAUDE", "FTEDUC"})
        a.soltarColuna("TBRESTOSAPG", c);
    a.concluir(26);
    return true;
}

bool passo27(db::Database& banco)
{
    Atualizador a(banco);
    a.concluir(27, [&](db::Transaction& t) { contaDaRegra(a, t, 148, "CONTA_CRED", "222110298"); });
    return true;
}

// ID is a plain mandatory key without a trigger or sequence in this step, so the code that inserts
// interest must provide it. Nothing in the table prevents two rows for the same debt and month.
const QString kSqlTabelaJuros = QStringLiteral(R"(
CREATE TABLE TBJUROS_DIVIDA (
    ID              INTEGER        NOT NULL,
    ID_DIVIDA       INTEGER        NOT NULL,
    MMAA            VARCHAR(6)     NOT NULL,
    VALOR           NUMERIC(15,2)  NOT NULL,
    CONTABIL_PCASP  VARCHAR(9)     NOT NULL,
    OPERADOR        VARCHAR(11)    NOT NULL,
    DATACAD         DATE           NOT NULL,
    CONSTRAINT PK_TBJUROS_DIVIDA PRIMARY KEY (ID)
))");

// The table must exist before its two foreign keys. From then on an interest row needs an existing
// chart account and an existing debt.
bool passo28(db::Database& banco)
{
    Atualizador a(banco);
    a.criarTabela("TBJUROS_DIVIDA", kSqlTabelaJuros);
    a.criarRestricao("TBJUROS_DIVIDA", "FK_TBJUROS_DIVIDA_TBCONTABIL_PC",
                     "FOREIGN KEY (CONTABIL_PCASP) REFERENCES TBCONTABIL_PCASP (CODIGO)");
    a.criarRestricao("TBJUROS_DIVIDA", "FK_TBJUROS_DIVIDA_TBDIVIDACON",
                     "FOREIGN KEY (ID_DIVIDA) REFERENCES TBDIVIDACONSOLIDADA (ID_DIVIDA)");
    a.concluir(28);
    return true;
}

// Adds fontes and receipt rules. The rules list the debit account before the credit account, the
// order passo50 relies on when it corrects rules 237 to 239.
bool passo29(db::Database& banco)
{
    Atualizador a(banco);
    a.concluir(29, [&](db::Transaction& t) {
        inserirFonte(
            a, t,
            {"150",
             "Receitas de Impostos e de Transferência de Impostos - Educação - Remuneração de Depósitos Bancários",
             "2019-01-08", "Quintaleva", "S", 2});
        inserirFonte(a, t,
                     {"961", "Recursos de depósitos judiciais – Lides das quais o ente faz parte", "2019-01-08",
                      "Quintaleva", "T", 2});
        inserirFonte(a, t,
                     {"962", "Recursos de depósitos judiciais – Lides das quais o ente não faz parte", "2019-01-08",
                      "Quintaleva", "T", 2});
        // Replaces the eighth character by '1': '11180110' becomes '11180111'. A reference of
        // eight characters can go through this again with the same result; anything after the
        // eighth is cut off.
        a.exec(t, QStringLiteral("update TBEVENTO_CONTABIL set REFERENCIA = substring(REFERENCIA from 1 for 7) || '1' "
                                 "where CODIGO in (2, 3, 10, 11)"));
        inserirRegra(a, t, {224, 2, "111110200", "445110000", "1321", "2019-08-22"});
        inserirRegra(a, t, {225, 2, "111110200", "445210000", "1321004", "2019-08-22"});
        inserirRegra(a, t, {226, 2, "111110200", "445210000", "1321005", "2019-08-22"});
        // Rules 227 and 228 share a reference and form a chain. The first credits 112510105 and
        // the second debits it, so for equal amounts that account ends level, leaving a debit in
        // 111110200 and a credit in 121150400.
        inserirRegra(a, t, {227, 2, "111110200", "112510105", "11180113", "2019-08-22"});
        inserirRegra(a, t, {228, 2, "112510105", "121150400", "11180113", "2019-08-22"});
    });
    return true;
}

// Only version 2 of fonte 212 is renamed; rows of the same code with another VERSAO keep their
// text.
bool passo30(db::Database& banco)
{
    Atualizador a(banco);
    a.concluir(30, [&](db::Transaction& t) {
        a.exec(t, QStringLiteral("update TBFONTE set DESCR = :d where CODIGO = '212' and VERSAO = 2"),
               {{"d", QStringLiteral(
                          "Transferências Fundo a Fundo de Recursos do SUS provenientes dos Governos Municipais")}});
    });
    return true;
}

bool passo31(db::Database& banco)
{
    Atualizador a(banco);
    a.concluir(31, [&](db::Transaction& t) {
        inserirFonte(a, t, {"991", "Cessão Onerosa do Bônus de Assinatura do Pré-Sal", "2019-11-26", "IMPO", "S", 2});
    });
    return true;
}

// The existence test keeps a sub-element already registered, with its own description, and avoids
// a duplicate.
bool passo32(db::Database& banco)
{
    Atualizador a(banco);
    a.concluir(32, [&](db::Transaction& t) {
        a.exec(t, QStringLiteral(R"(
insert into TBSUBELEMENTO (COD_ELEMENTO, COD_SUBELEMENTO, DESCRICAO)
select '08', '00', 'SALÁRIO-FAMÍLIA' from RDB$DATABASE
 where not exists (select 1 from TBSUBELEMENTO where COD_ELEMENTO = '08' and COD_SUBELEMENTO = '00'))"));
    });
    return true;
}

// The list of nine columns is used twice, to add them and to zero them, so a name put in it gets
// both. Passo38 later drops the eight numbered ones and leaves VL_RPNP_SEM_DISP.
bool passo33(db::Database& banco)
{
    Atualizador a(banco);
    a.adicionarColuna("TBINFOR_REORGF", "PERCENTUAL_SAUDE_LEI_ORG", "NUMERIC(3,2) DEFAULT 15.00");
    QStringList zeradas = {"VL_RPNP_SEM_DISP"};
    for (int i = 1; i <= 4; ++i)
        zeradas << QStringLiteral("VL_MINI_ASPS_ANO_%1").arg(i);
    for (int i = 1; i <= 4; ++i)
        zeradas << QStringLiteral("VL_APLIC_ASPS_ANO_%1").arg(i);
    for (const QString& c : zeradas)
        a.adicionarColuna("TBINFOR_REORGF", c, "NUMERIC(15,2)");
    a.adicionarColuna("TBRESTOSAPG", "INSC_SEM_DISPONIB", "VARCHAR(1)");
    a.adicionarColuna("TBRESTOSAPG", "VALOR_EMP_EXERC_ANT", "NUMERIC(15,2)");
    a.adicionarColuna("TBEMPRESA", "CAMINHO_GERACAO", "VARCHAR(200)");
    a.concluir(33, [&](db::Transaction& t) {
        // The column default serves only rows inserted later; existing rows need this update to
        // get the percentage.
        a.exec(t, QStringLiteral("update TBINFOR_REORGF set PERCENTUAL_SAUDE_LEI_ORG = 15.00"));
        for (const QString& c : zeradas)
            a.exec(t, QStringLiteral("update TBINFOR_REORGF set %1 = 0.00").arg(c));
        // Starts the prior-year amounts as copies of the current ones for every row. Only
        // VALOR_EMP_EXERC_ANT is added by this step, so the other three target columns must
        // already exist.
        a.exec(t, QStringLiteral(R"(
update TBRESTOSAPG set INSC_SEM_DISPONIB = 'N', VALOR_EMP_EXERC_ANT = VALOR_EMP,
       VALOR_CANC_EXERC_ANT = VALOR_CANC_ANT, VALOR_LIQ_EXERC_ANT = VALOR_LIQ_ANT,
       VALOR_PG_EXERC_ANT = VALOR_PG_ANT)"));
    });
    return true;
}

} // namespace

// Adds its steps to the map it receives without clearing it, so the groups can be registered in
// any order. An entry already under one of these numbers would be replaced.
void registrarPassos16a33(std::map<int, PassoVersao>& p)
{
    p[16] = passo16;
    p[17] = passo17;
    p[18] = passo18;
    p[19] = passo19;
    p[20] = passo20;
    p[21] = passo21;
    p[22] = passo22;
    p[23] = passo23;
    p[24] = passo24;
    p[25] = passo25;
    p[26] = passo26;
    p[27] = passo27;
    p[28] = passo28;
    p[29] = passo29;
    p[30] = passo30;
    p[31] = passo31;
    p[32] = passo32;
    p[33] = passo33;
}

} // namespace tavrin::versoes
