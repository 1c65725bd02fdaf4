// The reference script files shipped beside the program: each loads into a
// year database the way its upgrade step runs it (after the same deletes),
// and holds the rows the other steps and the reports count on.
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/Script.h"
#include "shell/CriacaoBancoAno.h"

#include "TempProgramFolder.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>

#include <gtest/gtest.h>

using namespace tavrin;

namespace {

struct Arquivo {
    const char* nome;
    const char* tabela;              // table every line inserts into
    bool carregar;                   // loaded into the database (else only read)
    std::vector<const char*> antes;  // what the upgrade step deletes first
    const char* linhas;              // the rows the file is to give: count(*) query
    std::vector<const char*> provas; // each must answer 1
};

// Every file, in the order the chain loads them. The four charts, the five
// MSC templates and the three STN revenue lists are built the same way from
// one edition: one of each is loaded, the others are read line by line.
const std::vector<Arquivo>& arquivos()
{
    static const std::vector<Arquivo> lista = {
        {"TBReceita_STNTCE_2018.sql", "TBRECEITA_STNTCE", false, {}, nullptr, {}},
        {"TBCONTABIL_PCASP_2018.sql", "TBCONTABIL_PCASP", false, {}, nullptr, {}},
        {"TBSUBELEMENTO_STN_2019.sql", "TBSUBELEMENTO_STN", false, {}, nullptr, {}},
        {"TBFONTE_2019.sql",
         "TBFONTE",
         true,
         {"DELETE FROM TBFONTE WHERE VERSAO = 2"},
         "SELECT COUNT(*) FROM TBFONTE WHERE VERSAO = 2",
         {"SELECT COUNT(*) FROM TBFONTE WHERE CODIGO = '500' AND VERSAO = 2",
          "SELECT COUNT(*) FROM TBFONTE WHERE CODIGO = '112' AND VERSAO = 2 "
          "AND DESCR = 'Transferências do FUNDEB - Impostos 70%'",
          // inserted by the steps themselves, with their own texts
          "SELECT 1 - COUNT(*) FROM TBFONTE WHERE CODIGO IN ('150', '961', '962', '991', '199', '992', '993')"}},
        {"TBRECEITA_STN_2019.sql", "TBRECEITA_STNTCE", false, {}, nullptr, {}},
        {"TBTEMPLATE_MSC.sql", "TBTEMPLATE_MSC", false, {}, nullptr, {}},
        {"TBCONTABIL_PCASP_2019.sql", "TBCONTABIL_PCASP", false, {}, nullptr, {}},
        {"TBTEMPLATE_MSC_2019.sql", "TBTEMPLATE_MSC", false, {}, nullptr, {}},
        {"tbLDO77.sql",
         "TBLDO",
         true,
         {"DELETE FROM TBLDO WHERE RELATORIO = 77"},
         "SELECT COUNT(*) FROM TBLDO WHERE RELATORIO = 77",
         {"SELECT COUNT(*) FROM TBLDO WHERE RELATORIO = 77 AND SEQUENCIA = 123",
          "SELECT COUNT(*) FROM TBLDO WHERE RELATORIO = 77 AND SEQUENCIA = 53 AND DESCRICAO STARTING 'TOTAL DAS "
          "DESPESAS'"}},
        {"TBCONTABIL_PCASP_2020.sql", "TBCONTABIL_PCASP", false, {}, nullptr, {}},
        {"TBTEMPLATE_MSC_2020.sql", "TBTEMPLATE_MSC", false, {}, nullptr, {}},
        {"TBSUBELEMENTO_STN_2020.sql", "TBSUBELEMENTO_STN", false, {}, nullptr, {}},
        {"TBTEMPLATE_MSC_2020_v2.sql", "TBTEMPLATE_MSC", false, {}, nullptr, {}},
        {"TBLDO_Metas_Anuais_2021.sql",
         "TBLDO",
         true,
         {"DELETE FROM TBLDO WHERE RELATORIO = 22"},
         "SELECT COUNT(*) FROM TBLDO WHERE RELATORIO = 22",
         {"SELECT COUNT(*) FROM TBLDO WHERE RELATORIO = 22 AND SEQUENCIA = 1 AND VALOR06 = 0"}},
        {"TBRECEITA_STN_2021.sql",
         "TBRECEITA_STNTCE",
         true,
         {"UPDATE TBRECEITA SET CODIGOSTN = NULL", "DELETE FROM TBRECEITA_STNTCE"},
         "SELECT COUNT(*) FROM TBRECEITA_STNTCE WHERE ANO = '2021'",
         {"SELECT COUNT(*) FROM TBRECEITA_STNTCE WHERE CODIGO = '11125001' AND ESCRITURADA = 'S'",
          // the generic deduction code the revenue links use
          "SELECT COUNT(*) FROM TBRECEITA_STNTCE WHERE CODIGO = '99900000'"}},
        {"TBTEMPLATE_MSC_2021.sql",
         "TBTEMPLATE_MSC",
         true,
         {"DELETE FROM TBTEMPLATE_MSC"},
         "SELECT COUNT(*) FROM TBTEMPLATE_MSC WHERE ANO = '2021' AND VERSAO = 1",
         {"SELECT COUNT(*) FROM TBTEMPLATE_MSC WHERE CODIGO = '111110100' AND IC1 = 'PO' AND IC2 = 'FP'"}},
        // The chart reload drops the keys that point at the chart; emptied
        // here by deleting every row once those keys are gone (below).
        {"TBCONTABIL_PCASP_2021.sql",
         "TBCONTABIL_PCASP",
         true,
         {"DELETE FROM TBCONTABIL_PCASP"},
         "SELECT COUNT(*) FROM TBCONTABIL_PCASP",
         {"SELECT COUNT(*) FROM TBCONTABIL_PCASP WHERE CODIGO = '111110100' AND DESCRICAO = 'CAIXA' "
          "AND ESCRITURACAO = 'S' AND NATUREZA = 'D' AND ANO_CRIACAO = '2021'",
          // every account the standard event rules name is in the chart, so
          // the event keys can be created again after the reload
          "SELECT 1 - COUNT(*) FROM TBEVENTO_CONTABIL E WHERE NOT EXISTS "
          "(SELECT 1 FROM TBCONTABIL_PCASP P WHERE P.CODIGO = E.CONTA_DEB) OR NOT EXISTS "
          "(SELECT 1 FROM TBCONTABIL_PCASP P WHERE P.CODIGO = E.CONTA_CRED)"}},
        {"TBSUBELEMENTO_STN_2021.sql",
         "TBSUBELEMENTO_STN",
         true,
         {"DELETE FROM TBSUBELEMENTO_STN"},
         "SELECT COUNT(*) FROM TBSUBELEMENTO_STN WHERE ANO = '2021'",
         {"SELECT COUNT(*) FROM TBSUBELEMENTO_STN WHERE NDESP = '339030' AND SUBELEMENTO = '00'",
          "SELECT COUNT(*) FROM TBSUBELEMENTO_STN WHERE NDESP = '319001' AND SUBELEMENTO = '01'"}},
        {"TBFonte_2022.sql",
         "TBFONTE",
         true,
         {"DELETE FROM TBFONTE WHERE VERSAO = 3"},
         "SELECT COUNT(*) FROM TBFONTE WHERE VERSAO = 3",
         {"SELECT COUNT(*) FROM TBFONTE WHERE CODIGO = '540' AND VERSAO = 3 AND OPERADOR = 'IMPO'",
          // the step after this one inserts these eight itself
          "SELECT 1 - COUNT(*) FROM TBFONTE WHERE VERSAO = 3 AND CODIGO IN "
          "('575', '576', '636', '661', '708', '709', '710', '761')"}},
        {"TBReceita_2022.sql",
         "TBRECEITA",
         true,
         {"DELETE FROM TBLOARECEITA WHERE ANOLOA = '2022'", "DELETE FROM TBRECEITA WHERE VERSAO = 3"},
         "SELECT COUNT(*) FROM TBRECEITA WHERE VERSAO = 3",
         {"SELECT COUNT(*) FROM TBRECEITA WHERE CODIGO = '1112500100' AND VERSAO = 3 AND CODIGOSTN = '11125001'",
          "SELECT COUNT(*) FROM TBRECEITA WHERE CODIGO = '1000000000' AND VERSAO = 3 AND ACEITA = 'N'"}},
        // The parent levels of the 2018-2021 revenue codes: one statement
        // with those of the STN table loaded above (891 synthetic natures),
        // then one line per level of that structure the table lacks (no STN
        // code of their own).
        {"TBReceita_Niveis_V2.sql",
         "TBRECEITA",
         true,
         {},
         "SELECT 1 + COUNT(*) FROM TBRECEITA WHERE VERSAO = 2 AND ACEITA = 'N' AND CODIGOSTN IS NULL",
         {"SELECT IIF(COUNT(*) = 891, 1, 0) FROM TBRECEITA WHERE VERSAO = 2 AND ACEITA = 'N' AND CODIGOSTN IS NOT "
          "NULL",
          "SELECT IIF(COUNT(*) = 5, 1, 0) FROM TBRECEITA WHERE VERSAO = 2 AND CODIGO IN ('1000000000', '1100000000', "
          "'1110000000', '1112000000', '1112500000')",
          "SELECT COUNT(*) FROM TBRECEITA WHERE CODIGO = '1718010000' AND VERSAO = 2 AND CODIGOSTN IS NULL "
          "AND DESCR = 'Transferências Decorrentes de Participação na Receita da União'",
          "SELECT COUNT(*) FROM TBRECEITA WHERE CODIGO = '1100000000' AND VERSAO = 2 AND CODIGOSTN = '11000000' "
          "AND DESCR = 'Impostos, Taxas e Contribuições de Melhoria'",
          // an analytic nature is the user's own code to register
          "SELECT 1 - COUNT(*) FROM TBRECEITA WHERE CODIGO = '1112500100' AND VERSAO = 2"}},
        // The groups of the entity's accounts: the power first, as the
        // Balanço Financeiro reads it (below '20000' the legislature's).
        {"TBGRUPOPCASP.sql",
         "TBGRUPOPCASP",
         true,
         {"DELETE FROM TBGRUPOPCASP"},
         "SELECT COUNT(*) FROM TBGRUPOPCASP",
         {"SELECT IIF(COUNT(*) = 9, 1, 0) FROM TBGRUPOPCASP WHERE CODIGO < '20000'",
          "SELECT IIF(COUNT(*) = 9, 1, 0) FROM TBGRUPOPCASP WHERE CODIGO > '20000' AND CODIGO < '30000'",
          "SELECT COUNT(*) FROM TBGRUPOPCASP WHERE CODIGO = '10100' "
          "AND DESCRICAO = 'LEGISLATIVO - CAIXA E BANCOS CONTA MOVIMENTO'",
          // the group the upgrade gives the revenue accounts it creates
          "SELECT COUNT(*) FROM TBGRUPOPCASP WHERE CODIGO = '20500' AND DESCRICAO = 'EXECUTIVO - RECEITA "
          "ORÇAMENTÁRIA'"}},
        {"TBTIPO_NF.sql",
         "TBTIPO_NF",
         true,
         {"DELETE FROM TBTIPO_NF"},
         "SELECT COUNT(*) FROM TBTIPO_NF",
         {// the kinds the liquidation's checks name, in both states' lists
          "SELECT IIF(COUNT(*) = 14, 1, 0) FROM TBTIPO_NF WHERE CODIGO IN (1, 2, 3, 6, 7, 8, 38)",
          "SELECT COUNT(*) FROM TBTIPO_NF WHERE CODIGO = 38 AND UF = 'RN' AND DESCRICAO = 'OUTROS'",
          // the codes the upgrade to version 1 withdrew in Paraíba stay unused
          "SELECT 1 - COUNT(*) FROM TBTIPO_NF WHERE CODIGO IN (4, 5, 9, 10, 14)"}},
    };
    return lista;
}

constexpr int kLinhasPorCommit = 1200;

QString lerUtf8(const QString& caminho, bool* valido)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) {
        *valido = false;
        return {};
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString texto = utf8(f.readAll());
    *valido = !utf8.hasError();
    return texto;
}

} // namespace

TEST(ScriptsReferencia, LoadIntoYearDatabaseAndHoldTheExpectedRows)
{
    test::TempProgramFolder pasta;
    db::Database banco;
    CriarBancoAno(banco, pasta.file("DBKVEL.FDB"), 2021, false);

    // As the chart reload does first: no key may point at the chart.
    db::Query fks(banco);
    fks.setSql("SELECT TRIM(R.RDB$RELATION_NAME), TRIM(R.RDB$CONSTRAINT_NAME) FROM RDB$RELATION_CONSTRAINTS R "
               "JOIN RDB$REF_CONSTRAINTS F ON F.RDB$CONSTRAINT_NAME = R.RDB$CONSTRAINT_NAME "
               "JOIN RDB$RELATION_CONSTRAINTS U ON U.RDB$CONSTRAINT_NAME = F.RDB$CONST_NAME_UQ "
               "WHERE U.RDB$RELATION_NAME = 'TBCONTABIL_PCASP'");
    fks.open();
    QStringList drops;
    for (; !fks.eof(); fks.next())
        drops << QStringLiteral("ALTER TABLE %1 DROP CONSTRAINT %2")
                     .arg(fks.field(0).asString(), fks.field(1).asString());
    ASSERT_FALSE(drops.isEmpty());
    for (const QString& d : drops)
        banco.executeRaw(d);

    const QString origem = test::sourceDir() + QStringLiteral("/sql/referencia/");
    const QRegularExpression insercao(QStringLiteral(R"(^INSERT INTO (\w+) \()"));
    QElapsedTimer relogio;
    relogio.start();
    for (const Arquivo& a : arquivos()) {
        SCOPED_TRACE(a.nome);
        bool utf8 = false;
        const QString texto = lerUtf8(origem + QString::fromLatin1(a.nome), &utf8);
        ASSERT_TRUE(utf8) << "missing or not UTF-8";

        // One statement per line, each an insert into the file's table.
        int linhas = 0;
        for (const QString& l : texto.split(u'\n', Qt::SkipEmptyParts)) {
            const auto m = insercao.match(l);
            ASSERT_TRUE(m.hasMatch()) << l.left(120).toStdString();
            ASSERT_EQ(m.captured(1), QString::fromLatin1(a.tabela));
            ++linhas;
        }
        EXPECT_GT(linhas, 0);
        if (!a.carregar)
            continue;

        for (const char* s : a.antes)
            banco.execute(QString::fromUtf8(s));
        try {
            if (linhas <= kLinhasPorCommit) {
                EXPECT_EQ(db::runScriptLines(banco, texto), linhas);
            } else {
                // The loader commits every line; for the big lists the same
                // lines run in one transaction, which keeps this test quick.
                banco.atomically([&](db::Transaction& t) {
                    for (QString l : texto.split(u'\n', Qt::SkipEmptyParts)) {
                        l = l.trimmed();
                        if (l.endsWith(u';'))
                            l.chop(1);
                        banco.execute(l, {}, &t);
                    }
                });
            }
        } catch (const db::DbError& e) {
            FAIL() << e.message().toStdString();
        }
        EXPECT_EQ(banco.value(QString::fromUtf8(a.linhas)).asInt(), linhas);
        for (const char* p : a.provas)
            EXPECT_EQ(banco.value(QString::fromUtf8(p)).asInt(), 1) << p;
    }
    std::printf("reference scripts loaded in %lld ms\n", static_cast<long long>(relogio.elapsed()));
}
