// Steps to versions 34 to 59 (the 2020 exercise): three-character
// sub-elements, the 2020 chart and MSC templates, health and education
// inputs of the fiscal reports, accounting-event rules, COVID-19 markers and
// the fontes of the period.
#include "db/Query.h"
#include "shell/versoes/Passos.h"

#include <QDate>

namespace tavrin::versoes {

namespace {

// Pairs of table and column, needed because the code is COD_SUBELEMENTO in the register but
// SUBELEMENTO in the two commitment tables. All three must be converted together or commitments
// would no longer match the register.
const char* const kCodigosSubelemento[][2] = {
    {"TBSUBELEMENTO", "COD_SUBELEMENTO"}, {"TBEMPENHO", "SUBELEMENTO"}, {"TBRESTOSAPG", "SUBELEMENTO"}};

// Sub-element codes of two characters get a leading '0'.
void prefixarSubelementos(Atualizador& a, db::Transaction& t)
{
    // The length test makes the update repeatable: '05' becomes '005', and a second run skips it
    // because it now has three characters. '100' is never touched. The columns must already hold
    // three characters, which passo34 sees to.
    for (const auto& c : kCodigosSubelemento)
        a.exec(t, QStringLiteral("update %1 set %2 = '0' || %2 where char_length(%2) = 2").arg(c[0], c[1]));
}

// Inserts only what is not there, so an existing code keeps its old description; passo35 deletes
// the three codes first for that reason. The codes have three characters and need the column
// widened by passo34.
void inserirSubelementos2020(Atualizador& a, db::Transaction& t)
{
    const char* const novos[][3] = {
        {"11", "100", "LICENÇA SAÚDE"}, {"11", "101", "SALÁRIO MATERNIDADE"}, {"08", "102", "AUXÍLIO-RECLUSÃO"}};
    for (const auto& n : novos)
        a.exec(t, QStringLiteral(R"(
insert into TBSUBELEMENTO (COD_ELEMENTO, COD_SUBELEMENTO, DESCRICAO)
select :e, :s, :d from RDB$DATABASE
 where not exists (select 1 from TBSUBELEMENTO where COD_ELEMENTO = :e and COD_SUBELEMENTO = :s))"),
               {{"e", n[0]}, {"s", n[1]}, {"d", QString::fromUtf8(n[2])}});
}

// Same layout as the earlier template table with IC7 placed before ANO. There is still no key, so
// whoever loads a script must start from an empty table.
const QString kSqlTabelaTemplateMscIc7 = QStringLiteral(R"(
CREATE TABLE TBTEMPLATE_MSC (
    CODIGO  VARCHAR(10)  NOT NULL,
    IC1     VARCHAR(2),
    IC2     VARCHAR(2),
    IC3     VARCHAR(2),
    IC4     VARCHAR(2),
    IC5     VARCHAR(2),
    IC6     VARCHAR(2),
    IC7     VARCHAR(2),
    ANO     VARCHAR(4)   NOT NULL,
    VERSAO  INTEGER      NOT NULL
))");

// The widening applies to every exercise, while the new chart, the template and the code
// conversion are for 2020 only. The columns have to be widened before concluir, as its block
// writes three-character codes into them.
bool passo34(db::Database& banco)
{
    Atualizador a(banco);
    // The primary key is lifted only when the column really has to grow. Creating it again stands
    // outside this test, so a run that stopped after the drop still gets its key back.
    if (a.tamanhoTexto("TBSUBELEMENTO", "COD_SUBELEMENTO") < 3) {
        a.soltarRestricao("TBSUBELEMENTO", "PK_TBSUBELEMENTO");
        a.alargarTexto("TBSUBELEMENTO", "COD_SUBELEMENTO", "VARCHAR", 3);
    }
    a.criarRestricao("TBSUBELEMENTO", "PK_TBSUBELEMENTO", "PRIMARY KEY (COD_ELEMENTO, COD_SUBELEMENTO)");
    a.alargarTexto("TBEMPENHO", "SUBELEMENTO", "VARCHAR", 3);
    a.alargarTexto("TBRESTOSAPG", "SUBELEMENTO", "VARCHAR", 3);
    a.adicionarColuna("TBTEMPLATE_MSC", "IC7", "VARCHAR(2)");
    a.adicionarColuna("TBLANCONTABIL", "MSC_CF", "VARCHAR(4)");
    if (a.ano("2020")) {
        recarregarPlano(a, {QStringLiteral("TBCONTABIL_PCASP_2020.sql"), true, true, false, renomeacoes2020()});
        // In 2020 the template is rebuilt empty and the 2020 script fills it in the block below.
        // In other years the table keeps its rows and just has the IC7 column added above.
        a.soltarTabela("TBTEMPLATE_MSC");
        a.ddl(kSqlTabelaTemplateMscIc7);
    }
    a.concluir(34, [&](db::Transaction& t) {
        // Leaves only the data block; the step still goes through concluir, so other exercises
        // reach version 34 too.
        if (!a.ano("2020"))
            return;
        prefixarSubelementos(a, t);
        inserirSubelementos2020(a, t);
        a.script(t, QStringLiteral("TBTEMPLATE_MSC_2020.sql"));
    });
    return true;
}

// The prefix comes before the year test, so databases that passo34 widened without converting are
// converted here. For 2020 it finds little to do, since converted codes no longer have two
// characters.
bool passo35(db::Database& banco)
{
    Atualizador a(banco);
    a.concluir(35, [&](db::Transaction& t) {
        prefixarSubelementos(a, t);
        if (!a.ano("2020"))
            return;
        // Removes the codes so that inserirSubelementos2020, which skips existing ones, writes
        // them afresh. The delete covers these codes under any element and the whole of element
        // '09', while only three element and code pairs come back.
        a.exec(t, QStringLiteral("delete from TBSUBELEMENTO where COD_SUBELEMENTO in ('100', '101', '102') "
                                 "or COD_ELEMENTO = '09'"));
        inserirSubelementos2020(a, t);
        a.exec(t, QStringLiteral("delete from TBSUBELEMENTO_STN"));
        a.script(t, QStringLiteral("TBSUBELEMENTO_STN_2020.sql"));
    });
    return true;
}

// Reloads the 2020 chart with the same arguments as passo34. Other exercises only have the version
// recorded.
bool passo36(db::Database& banco)
{
    Atualizador a(banco);
    if (a.ano("2020"))
        recarregarPlano(a, {QStringLiteral("TBCONTABIL_PCASP_2020.sql"), true, true, false, renomeacoes2020()});
    a.concluir(36);
    return true;
}

// Retention receipts of taxes collected on payments, moved to the free fonte.
const QString kFiltroRetencoes =
    QStringLiteral("RD = 1 and OE = 1 and RETENCAO = 'S' and CODRECEITA starting with '11' "
                   "and TPPAGO not in ('001', '111', '211')");

// The accounts must be read and given fonte '001' before the cash rows are changed. The final
// update takes the rows out of kFiltroRetencoes, which excludes '001', so a later search would
// find no account.
bool passo37(db::Database& banco)
{
    Atualizador a(banco);
    a.concluir(37, [&](db::Transaction& t) {
        if (!a.ano("2020"))
            return;
        db::Query q(a.banco(), &t);
        q.setSql(QStringLiteral("select distinct CODCONTA from TBCAIXA where ") + kFiltroRetencoes);
        q.open();
        // An account may already have the '001' pair, hence the tolerant insert. New pairs enter
        // with ATIVA 'N'.
        for (; !q.eof(); q.next())
            a.execTolerante(t, QStringLiteral("insert into TBTPPAGO (PCONTAS, TPPAGO, ATIVA) values (:c, '001', 'N')"),
                            {{"c", q.field(0)}});
        a.exec(t, QStringLiteral("update TBCAIXA set TPPAGO = '001' where ") + kFiltroRetencoes);
    });
    return true;
}

// Holds one row per exercise, with every amount mandatory. The step creates it empty, so the rows
// come from elsewhere.
const QString kSqlTabelaExecucaoRpAsps = QStringLiteral(R"(
CREATE TABLE TBEXECUCAO_RP_ASPS (
    EXERCICIO            VARCHAR(4)     NOT NULL,
    VL_MIN_APLIC         NUMERIC(15,2)  NOT NULL,
    VL_APLIC             NUMERIC(15,2)  NOT NULL,
    VL_RP_INSCRITO       NUMERIC(15,2)  NOT NULL,
    VL_RP_INSC_SEM_DISP  NUMERIC(15,2)  NOT NULL,
    VL_RP_PAGO           NUMERIC(15,2)  NOT NULL,
    VL_RP_A_PAGAR        NUMERIC(15,2)  NOT NULL,
    VL_RP_CANC           NUMERIC(15,2)  NOT NULL,
    CONSTRAINT PK_TBEXECUCAO_RP_ASPS PRIMARY KEY (EXERCICIO)
))");

// Eight of the dropped columns are the numbered ones that passo33 added, and both loops must build
// the same names. The new columns are null in existing rows until the block sets them to zero.
bool passo38(db::Database& banco)
{
    Atualizador a(banco);
    QStringList fora = {"VL_RP_SAUDE",          "VL_CANCEL_RP_SAUDE",
                        "VL_APLICACAO_SAUDE",   "VL_APLIC_APURADA_SAUDE",
                        "VL_RP_INSCRITO_SAUDE", "VL_CANCEL_RP_INSCRITO_SAUDE"};
    for (int i = 1; i <= 4; ++i)
        fora << QStringLiteral("VL_MINI_ASPS_ANO_%1").arg(i);
    for (int i = 1; i <= 4; ++i)
        fora << QStringLiteral("VL_APLIC_ASPS_ANO_%1").arg(i);
    for (const QString& c : fora)
        a.soltarColuna("TBINFOR_REORGF", c);
    const QStringList novas = {"VL_DESP_CUST_PM",
                               "VL_DESP_CUST_DCVRPC",
                               "VL_RP_CANC_EAACL",
                               "VL_SALDO_RP_CANC_EXERC_ANT",
                               "VL_SALDO_RP_CANC_DEMAIS_EXERC",
                               "VL_DESP_CUST_RP_CANC_EXERC",
                               "VL_DESP_CUST_RP_CANC_EXERC_ANT",
                               "VL_DESP_CUST_RP_CANC_EXERC_OUT"};
    for (const QString& c : novas)
        a.adicionarColuna("TBINFOR_REORGF", c, "NUMERIC(15,2)");
    a.criarTabela("TBEXECUCAO_RP_ASPS", kSqlTabelaExecucaoRpAsps);
    a.concluir(38, [&](db::Transaction& t) {
        for (const QString& c : novas)
            a.exec(t, QStringLiteral("update TBINFOR_REORGF set %1 = 0.00").arg(c));
    });
    return true;
}

bool passo39(db::Database& banco)
{
    Atualizador a(banco);
    a.adicionarColuna("TBOBRA", "RECIBO_TCE", "INTEGER");
    a.concluir(39);
    return true;
}

// Tests EVENTO as well as CODIGO, so a rule with the same number under another event is not
// changed. Both values are fixed, so the second call, from passo41, changes nothing when the first
// took effect.
void referencias40(Atualizador& a, db::Transaction& t)
{
    a.exec(t, QStringLiteral("update TBEVENTO_CONTABIL set REFERENCIA = '19' where CODIGO = 68 and EVENTO = 2"));
    a.exec(t, QStringLiteral("update TBEVENTO_CONTABIL set REFERENCIA = '79' where CODIGO = 218 and EVENTO = 2"));
}

// The references are corrected in every exercise; only the dating of carried-over commitments is
// tied to 2020. Passo46 later changes MMAA to "012020" and leaves DATACAD at 31 December 2019.
bool passo40(db::Database& banco)
{
    Atualizador a(banco);
    a.concluir(40, [&](db::Transaction& t) {
        referencias40(a, t);
        if (a.ano("2020"))
            a.exec(t, QStringLiteral("update TBRESTOSAPG set MMAA = '122019', DATACAD = '2019-12-31'"));
    });
    return true;
}

// The six rules are three pairs, each sharing a reference. In 229 and 230, for example, the first
// credits 112510105 and the second debits it, so a receipt passes through that account and ends in
// 121150400.
bool passo41(db::Database& banco)
{
    Atualizador a(banco);
    a.concluir(41, [&](db::Transaction& t) {
        inserirRegra(a, t, {229, 2, "111110200", "112510105", "11180114", "2019-12-30"});
        inserirRegra(a, t, {230, 2, "112510105", "121150400", "11180114", "2019-12-30"});
        inserirRegra(a, t, {231, 2, "111110200", "112510107", "11180233", "2019-12-30"});
        inserirRegra(a, t, {232, 2, "112510107", "121150400", "11180233", "2019-12-30"});
        inserirRegra(a, t, {233, 2, "111110200", "112510107", "11180234", "2019-12-30"});
        inserirRegra(a, t, {234, 2, "112510107", "121150400", "11180234", "2019-12-30"});
        referencias40(a, t);
    });
    return true;
}

bool passo42(db::Database& banco)
{
    Atualizador a(banco);
    a.concluir(42, [&](db::Transaction& t) {
        inserirRegra(a, t, {235, 25, "311210101", "211110101", "96", "2019-12-30"});
        inserirRegra(a, t, {236, 25, "329111201", "213110199", "08", "2019-12-30"});
    });
    return true;
}

// The column starts nullable because existing rows have no detail. Passo47 makes it mandatory when
// it joins the primary key.
bool passo43(db::Database& banco)
{
    Atualizador a(banco);
    a.adicionarColuna("TBRECEITAEXERCANT", "DETALHE_FT", "VARCHAR(4)");
    a.concluir(43);
    return true;
}

// Empties the template for all years, not just 2020, before loading the second script; without a
// key on the table, the old rows would remain beside the new ones.
bool passo45(db::Database& banco)
{
    Atualizador a(banco);
    a.concluir(45, [&](db::Transaction& t) {
        if (!a.ano("2020"))
            return;
        a.exec(t, QStringLiteral("delete from TBTEMPLATE_MSC"));
        a.script(t, QStringLiteral("TBTEMPLATE_MSC_2020_v2.sql"));
    });
    return true;
}

bool passo46(db::Database& banco)
{
    Atualizador a(banco);
    a.concluir(46, [&](db::Transaction& t) {
        if (a.ano("2020"))
            a.exec(t, QStringLiteral("update TBRESTOSAPG set MMAA = '012020'"));
    });
    return true;
}

// The whole change hangs on the key's columns, compared in order. When they already match, the
// step leaves the rows alone and just records the version.
bool passo47(db::Database& banco)
{
    Atualizador a(banco);
    const QStringList chave = {"RECEITA", "MMAA", "FONTE", "UND_GESTORA", "TIPO_LAN_REC", "DETALHE_FT"};
    if (a.colunasRestricao("PK_TBRECEITAEXERCANT") != chave) {
        // Existing rows may have no DETALHE_FT and could not enter a key that includes it, so the
        // table is emptied first. The rows are not saved or restored by this step.
        a.dados([&](db::Transaction& t) { a.exec(t, QStringLiteral("delete from TBRECEITAEXERCANT")); });
        a.soltarRestricao("TBRECEITAEXERCANT", "PK_TBRECEITAEXERCANT");
        a.definirNaoNula("TBRECEITAEXERCANT", "DETALHE_FT", true);
        a.criarRestricao("TBRECEITAEXERCANT", "PK_TBRECEITAEXERCANT", "PRIMARY KEY (" + chave.join(", ") + ")");
    }
    a.concluir(47);
    return true;
}

// Rule 237 debits 112410101 and rule 238 credits it, so the two belong together; passo50 moves
// both to another account.
bool passo48(db::Database& banco)
{
    Atualizador a(banco);
    a.concluir(48, [&](db::Transaction& t) {
        inserirRegra(a, t, {237, 25, "112410101", "213110199", "66", "2019-12-30"});
        inserirRegra(a, t, {238, 2, "111110200", "112410101", "23000611", "2019-12-30"});
        inserirRegra(a, t, {239, 2, "111110200", "112410301", "2300061", "2019-12-30"});
    });
    return true;
}

// COVID19 starts at 'N' for every receipt. Passo54 converts that letter to a digit, and passo55
// already reads it as one.
bool passo49(db::Database& banco)
{
    Atualizador a(banco);
    for (const char* c : {"IND_SAUDE", "IND_EDUC", "IND_PESSOAL", "IND_RCL"})
        a.soltarColuna("TBRECEITA", c);
    a.adicionarColuna("TBRECEITA", "COVID19", "VARCHAR(1)");
    a.adicionarColuna("TBLEIS", "DECRETO", "VARCHAR(1)");
    a.concluir(49, [&](db::Transaction& t) {
        a.exec(t, QStringLiteral("update TBRECEITA set COVID19 = 'N'"));
        a.exec(t, QStringLiteral("update TBLEIS set DECRETO = 'N'"));
    });
    return true;
}

// Rules 237 and 238 must change together: the account one debits is the account the other credits,
// now 121140301. Changing a single side would leave a balance open in the old account. Rule 239
// goes to 121140302.
bool passo50(db::Database& banco)
{
    Atualizador a(banco);
    a.concluir(50, [&](db::Transaction& t) {
        a.exec(t, QStringLiteral("update TBEVENTO_CONTABIL set CONTA_DEB = '121140301' where CODIGO = 237"));
        a.exec(t, QStringLiteral("update TBEVENTO_CONTABIL set CONTA_CRED = '121140301' where CODIGO = 238"));
        a.exec(t, QStringLiteral("update TBEVENTO_CONTABIL set CONTA_CRED = '121140302' where CODIGO = 239"));
    });
    return true;
}

bool passo51(db::Database& banco)
{
    Atualizador a(banco);
    a.concluir(51, [&](db::Transaction& t) {
        inserirFonte(a, t, {"199", "Recursos Oriundos de Precatórios do Fundef", "2020-01-01", "Quintaleva", "S", 2});
    });
    return true;
}

bool passo52(db::Database& banco)
{
    Atualizador a(banco);
    a.adicionarColuna("TBEMPRESA", "DECRETO_DIARIO", "VARCHAR(1)");
    a.concluir(52, [&](db::Transaction& t) { a.exec(t, QStringLiteral("update TBEMPRESA set DECRETO_DIARIO = 'N'")); });
    return true;
}

// The goal type is changed only in 2020, where '1', '2' and '3' all become '7' and can no longer
// be told apart. Fonte 992 is added in any exercise.
bool passo53(db::Database& banco)
{
    Atualizador a(banco);
    a.concluir(53, [&](db::Transaction& t) {
        if (a.ano("2020")) {
            a.exec(t, QStringLiteral("update TBEMPENHO set TPMETA = '7' where TPMETA in ('1', '2', '3')"));
            a.exec(t, QStringLiteral("update TBRESTOSAPG set TPMETA = '7' where TPMETA in ('1', '2', '3')"));
        }
        inserirFonte(
            a, t,
            {"992",
             "Auxílio Financeiro da União aos Municípios (Saúde e A.Social)-inciso I do Art. 5º da LC nº 173/2020",
             "2020-01-01", "Quintaleva", "S", 2});
    });
    return true;
}

// Turns the letters of passo49 into digits: 'N' to '0' and 'S' to '1'. Other values, null
// included, stay as they are, and the one-character column needs no change.
bool passo54(db::Database& banco)
{
    Atualizador a(banco);
    a.concluir(54, [&](db::Transaction& t) {
        a.exec(t, QStringLiteral("update TBRECEITA set COVID19 = '0' where COVID19 = 'N'"));
        a.exec(t, QStringLiteral("update TBRECEITA set COVID19 = '1' where COVID19 = 'S'"));
    });
    return true;
}

// Marks commitments of fontes 214 and 215 with goal type '9', and then the cash rows that belong
// to them. A cash row qualifies through its commitment or through a receipt marked '4' or '5', so
// two updates are needed.
bool passo55(db::Database& banco)
{
    Atualizador a(banco);
    a.concluir(55, [&](db::Transaction& t) {
        a.exec(t, QStringLiteral("update TBFONTE set DESCR = :d where CODIGO = '220'"),
               {{"d", QStringLiteral("Transferências de Convênios ou de Contratos de Repasse vinculados à Saúde")}});
        a.exec(t, QStringLiteral(
                      "update TBEMPENHO set DETALHE_FT = '2100' where FONTE in ('214', '215') and TPMETA = '9'"));
        a.exec(t, QStringLiteral(R"(
update TBCAIXA set DETALHE_FT = '2100'
 where TPPAGO in ('214', '215')
   and NEMP in (select NEMP from TBEMPENHO where FONTE in ('214', '215') and TPMETA = '9'))"));
        a.exec(t, QStringLiteral(R"(
update TBCAIXA set DETALHE_FT = '2100'
 where TPPAGO in ('214', '215')
   and CODRECEITA in (select CODIGO from TBRECEITA where COVID19 in ('4', '5')))"));
    });
    return true;
}

// Takes back the '2100' written by passo55 in both tables. It selects by that value alone and
// always writes '0000', so a detail that a row had before passo55 does not return.
bool passo56(db::Database& banco)
{
    Atualizador a(banco);
    a.concluir(56, [&](db::Transaction& t) {
        a.exec(t, QStringLiteral("update TBEMPENHO set DETALHE_FT = '0000' where DETALHE_FT = '2100'"));
        a.exec(t, QStringLiteral("update TBCAIXA set DETALHE_FT = '0000' where DETALHE_FT = '2100'"));
    });
    return true;
}

// The default '0' reaches only accounts inserted later, so the update fills the ones already
// there.
bool passo57(db::Database& banco)
{
    Atualizador a(banco);
    a.adicionarColuna("TBPCONTAS", "COVID", "VARCHAR(1) DEFAULT '0'");
    a.concluir(57, [&](db::Transaction& t) { a.exec(t, QStringLiteral("update TBPCONTAS set COVID = '0'")); });
    return true;
}

bool passo58(db::Database& banco)
{
    Atualizador a(banco);
    a.concluir(58, [&](db::Transaction& t) {
        inserirFonte(a, t,
                     {"993", "Recursos Emergenciais da Cultura - Lei Aldir Blanc", "2020-01-01", "Quintaleva", "S", 2});
    });
    return true;
}

// Report 22 is removed before the script loads its lines, so old targets do not remain next to the
// new ones. CONVENIO stays nullable and is not filled.
bool passo59(db::Database& banco)
{
    Atualizador a(banco);
    a.adicionarColuna("TBPCONTAS", "CONVENIO", "VARCHAR(8)");
    a.concluir(59, [&](db::Transaction& t) {
        a.exec(t, QStringLiteral("delete from TBLDO where RELATORIO = 22"));
        a.script(t, QStringLiteral("TBLDO_Metas_Anuais_2021.sql"));
    });
    return true;
}

} // namespace

// Makes the steps of this group available by version number. A step written above but not entered
// here cannot be reached, because the functions are local to the file.
void registrarPassos34a59(std::map<int, PassoVersao>& p)
{
    p[34] = passo34;
    p[35] = passo35;
    p[36] = passo36;
    p[37] = passo37;
    p[38] = passo38;
    p[39] = passo39;
    p[40] = passo40;
    p[41] = passo41;
    p[42] = passo42;
    p[43] = passo43;
    // The numbering goes from 43 to 45 here, so code that walks the map must not assume that every
    // number has an entry.
    p[45] = passo45;
    p[46] = passo46;
    p[47] = passo47;
    p[48] = passo48;
    p[49] = passo49;
    p[50] = passo50;
    p[51] = passo51;
    p[52] = passo52;
    p[53] = passo53;
    p[54] = passo54;
    p[55] = passo55;
    p[56] = passo56;
    p[57] = passo57;
    p[58] = passo58;
    p[59] = passo59;
}

} // namespace tavrin::versoes
