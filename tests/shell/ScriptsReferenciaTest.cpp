// A year database created at the current version holds the reference rows
// the upgrade chain would have loaded for its exercise year; the line runner
// sends each line as it stands.
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Script.h"
#include "shell/CadeiaVersao.h"
#include "shell/CriacaoBancoAno.h"
#include "shell/ScriptsReferencia.h"

#include "TempProgramFolder.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

using namespace tavrin;

namespace {

// The codes a chart file inserts.
QSet<QString> contasDoArquivo(const QString& arquivo)
{
    // A file that does not open is recorded as a failure but still yields an empty set, so callers
    // check the size before relying on it.
    QFile f(PastaScriptsReferencia() + arquivo);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << arquivo.toStdString();
    // Takes the first value of an insert when it is exactly nine quoted digits: VALUES
    // ('111110100' gives 111110100. Lines without that shape are skipped, and the set keeps a
    // repeated code once.
    static const QRegularExpression codigo(QStringLiteral(R"(VALUES \('(\d{9})')"));
    QSet<QString> contas;
    for (const QString& l : QString::fromUtf8(f.readAll()).split(u'\n'))
        if (const auto m = codigo.match(l); m.hasMatch())
            contas << m.captured(1);
    return contas;
}

} // namespace

TEST(ScriptsReferencia, EachYearTakesTheLastEditionTheChainLoads)
{
    auto arquivos = [](int ano) {
        QStringList l;
        for (const ScriptReferencia& s : ScriptsReferenciaDoAno(ano))
            l << s.arquivo;
        return l;
    };
    EXPECT_TRUE(arquivos(2018).contains("TBCONTABIL_PCASP_2018.sql"));
    EXPECT_TRUE(arquivos(2018).contains("TBTEMPLATE_MSC.sql"));
    EXPECT_TRUE(arquivos(2019).contains("TBTEMPLATE_MSC_2019.sql"));
    EXPECT_TRUE(arquivos(2020).contains("TBTEMPLATE_MSC_2020_v2.sql"));
    EXPECT_TRUE(arquivos(2020).contains("TBSUBELEMENTO_STN_2020.sql"));
    // The 2020 exercise has its own template and subelement lists but still takes the 2019 revenue
    // list.
    EXPECT_TRUE(arquivos(2020).contains("TBRECEITA_STN_2019.sql"));
    // For 2021 the whole list is compared, so an added, missing or reordered file fails here; the
    // earlier years only check that certain names are present.
    EXPECT_EQ(arquivos(2021),
              (QStringList{"TBRECEITA_STN_2021.sql", "TBCONTABIL_PCASP_2021.sql", "TBSUBELEMENTO_STN_2021.sql",
                           "TBTEMPLATE_MSC_2021.sql", "tbLDO77.sql", "TBLDO_Metas_Anuais_2021.sql",
                           "TBReceita_2022.sql", "TBReceita_Niveis_V2.sql", "TBFONTE_2019.sql", "TBFonte_2022.sql",
                           "TBFUNCAO.sql", "TBSUBFUNCAO.sql", "TBNDESP.sql", "TBSUBELEMENTO.sql", "TBGRUPOPCASP.sql",
                           "TBTIPO_NF.sql", "TBEVENTO_CONTABIL_PADRAO.sql"}));
    // The names are also looked up on disk, so a list naming a file absent from the reference
    // folder fails for its year.
    for (int ano = 2018; ano <= 2021; ++ano)
        for (const QString& a : arquivos(ano))
            EXPECT_TRUE(QFile::exists(PastaScriptsReferencia() + a)) << a.toStdString();
}

TEST(ScriptsReferencia, NewYearDatabaseHoldsTheChartOfItsYear)
{
    test::TempProgramFolder pasta;
    db::Database banco;
    QElapsedTimer relogio;
    relogio.start();
    // The last argument is left at its default here, and the checks below expect the reference
    // rows to be in place as soon as the call returns.
    CriarBancoAno(banco, pasta.file("DBKVEL.FDB"), 2021);
    std::printf("year database with reference rows created in %lld ms\n", static_cast<long long>(relogio.elapsed()));

    const QSet<QString> contas = contasDoArquivo("TBCONTABIL_PCASP_2021.sql");
    // Stops the test if the file was not read or its lines no longer match the pattern, since an
    // empty set would make the "at least" comparison below pass for nothing.
    ASSERT_GT(contas.size(), 5000);
    // The seed rows stay; every account of the file is there.
    EXPECT_GE(banco.value("select count(*) from TBCONTABIL_PCASP").asInt(), contas.size());
    // This count is exact where the one above is a minimum: rows created in 2021 must number the
    // same as the file's distinct codes, so a seed row outside the file has to carry another year.
    EXPECT_EQ(banco.value("select count(*) from TBCONTABIL_PCASP where ANO_CRIACAO = '2021'").asInt(), contas.size());
    EXPECT_EQ(
        banco.value("select count(*) from TBCONTABIL_PCASP where CODIGO = '111110100' and DESCRICAO = 'CAIXA'").asInt(),
        1);
    EXPECT_GT(banco.value("select count(*) from TBRECEITA_STNTCE where ANO = '2021'").asInt(), 5000);
    EXPECT_GT(banco.value("select count(*) from TBRECEITA where VERSAO = 3 and CODIGOSTN is not null").asInt(), 1000);
    EXPECT_GT(banco.value("select count(*) from TBSUBELEMENTO_STN where ANO = '2021'").asInt(), 1000);
    EXPECT_GT(banco.value("select count(*) from TBTEMPLATE_MSC where ANO = '2021'").asInt(), 5000);
    EXPECT_GT(banco.value("select count(*) from TBFONTE where VERSAO = 3").asInt(), 50);
    EXPECT_EQ(banco.value("select count(*) from TBLDO where RELATORIO = 77").asInt(), 123);
    // The new database must already be marked with the current schema version, not left at an
    // earlier one.
    EXPECT_EQ(banco.value("select CONTROLEVERSAO from TBNOTAS").asInt(), kVersaoAtualSchema);
}

TEST(ScriptsReferencia, LineRunnerSendsEveryLineAsItStands)
{
    test::TempProgramFolder pasta;
    db::Database banco;
    banco.create(pasta.file("linhas.fdb"));
    banco.executeRaw("create table T (ID integer, TXT varchar(40))");
    // CR LF endings, a final ';' with blanks after it, a blank line and a
    // ';' inside a literal.
    const QString texto = "insert into T values (1, 'a;b');\r\n   \r\n\r\ninsert into T values (2, 'c')  ;  \n"
                          "insert into T values (3, 'd')";
    // Splitting at the line feeds gives five pieces, two of them blank; the result counts only the
    // three inserts.
    EXPECT_EQ(db::runScriptLines(banco, texto), 3);
    // The inner ';' is still in the stored text, so a line is not cut at each semicolon: just the
    // one ending it is dropped.
    EXPECT_EQ(banco.value("select TXT from T where ID = 1").asString(), "a;b");
    EXPECT_EQ(banco.value("select count(*) from T").asInt(), 3);
    // Anything else goes to the server unchanged: a line it refuses stops
    // the load there, the lines before it committed.
    EXPECT_THROW(db::runScriptLines(
                     banco,
                     "insert into T values (4, 'e')\ninsert into T values (5, 'f'); insert into T values (6, 'g')\n"
                     "insert into T values (7, 'h')"),
                 db::DbError);
    // Three rows from the first script plus row 4, which was committed before the failing line,
    // make four.
    EXPECT_EQ(banco.value("select count(*) from T").asInt(), 4);
}
