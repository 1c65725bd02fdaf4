// The grid consultations' view without widgets: filter, order, groups with
// their sums, folding, and the three exports read back.
#include "kit/ExportacaoGrade.h"
#include "kit/VisaoGrade.h"
#include "office/XlsxReader.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tavrin {
namespace {

Currency reais(const char* t)
{
    return *Currency::parse(QString::fromLatin1(t));
}

// Three commitments of two órgãos.
std::shared_ptr<report::MemoryRowSource> empenhos()
{
    auto m =
        std::make_shared<report::MemoryRowSource>(QStringList{"NEMP", "ORGAO", "NOME", "DATA", "VL_EMP", "VL_ANUEMP"});
    m->addRow({1000003, "02001", "O'BRIEN COMERCIO  ", QDate(2021, 3, 10), reais("1000,00"), reais("50,00")});
    m->addRow({1000001, "03001", "ALFA LTDA", QDate(2021, 1, 5), reais("200,00"), reais("0,00")});
    m->addRow({1000002, "02001", "BETA S/A", QDate(2021, 2, 1), reais("500,00"), db::Value()});
    return m;
}

std::vector<ColunaVisao> colunas()
{
    return {ColunaVisao("NEMP"),
            ColunaVisao("ORGAO"),
            ColunaVisao("NOME"),
            ColunaVisao("DATA"),
            ColunaVisao("VL_EMP", {}, "Emp R$  "),
            ColunaVisao("VL_ANUEMP", {}, "|Anu R$  ")};
}

QList<int> origens(const VisaoGrade& v)
{
    QList<int> r;
    for (const LinhaGrade& l : v.linhas())
        r << (l.tipo == LinhaGrade::Tipo::Grupo ? -1 : l.origem);
    return r;
}

TEST(VisaoGrade, GroupLinesCarryTheirSumsAndTheFooterTheTotal)
{
    VisaoGrade v(colunas());
    v.setLinhas(empenhos());
    v.setAgrupamento({"ORGAO"});
    EXPECT_EQ(origens(v), (QList<int>{-1, 0, 2, -1, 1}));
    EXPECT_EQ(v.textoGrupo(v.linhas()[0]), QStringLiteral("ORGAO: 02001  Emp R$  1.500,00|Anu R$  50,00"));
    EXPECT_EQ(v.textoGrupo(v.linhas()[3]), QStringLiteral("ORGAO: 03001  Emp R$  200,00|Anu R$  0,00"));
    EXPECT_EQ(v.total("VL_EMP"), reais("1700,00"));
    EXPECT_EQ(v.total("VL_ANUEMP"), reais("50,00"));

    // A folded group hides its rows; the sums stay.
    v.alternarGrupo(0);
    EXPECT_EQ(origens(v), (QList<int>{-1, -1, 1}));
    EXPECT_TRUE(v.grupoRecolhido(v.linhas()[0]));
    // Ordering keeps the fold and orders inside the groups.
    v.alternarGrupo(0);
    v.ordenar("VL_EMP", false);
    EXPECT_EQ(origens(v), (QList<int>{-1, 0, 2, -1, 1}));
    v.ordenar("NEMP", true);
    EXPECT_EQ(origens(v), (QList<int>{-1, 2, 0, -1, 1}));
}

TEST(VisaoGrade, TheFilterKeepsRowsByColumnOperatorAndTypedValue)
{
    const struct {
        CondicaoGrade c;
        QList<int> linhas;
    } casos[] = {
        {{"NOME", OperadorGrade::Igual, "O'BRIEN COMERCIO"}, {0}}, // trailing blanks of CHAR columns aside
        {{"NOME", OperadorGrade::Contem, "ltda"}, {1}},
        {{"VL_EMP", OperadorGrade::Igual, "1000"}, {0}},
        {{"VL_EMP", OperadorGrade::MaiorIgual, "500,00"}, {0, 2}},
        {{"VL_ANUEMP", OperadorGrade::Diferente, "50"}, {1, 2}}, // a null is "different"
        {{"DATA", OperadorGrade::Menor, "01/02/2021"}, {1}},
        {{"NEMP", OperadorGrade::Igual, "1000002"}, {2}},
        {{"VL_EMP", OperadorGrade::Igual, "mil"}, {}}, // unreadable: nothing matches
    };
    for (const auto& caso : casos) {
        VisaoGrade v(colunas());
        v.setLinhas(empenhos());
        v.adicionarCondicao(caso.c);
        EXPECT_EQ(origens(v), caso.linhas) << caso.c.descricao().toStdString();
        EXPECT_EQ(v.quantidadeLinhas(), caso.linhas.size());
    }
    // A restriction (the operator's groups) comes before the filter and the sums.
    VisaoGrade v(colunas());
    v.setLinhas(empenhos());
    v.setRestricao([](const report::Row& r) { return r.text("ORGAO") == QStringLiteral("02001"); });
    EXPECT_EQ(v.total("VL_EMP"), reais("1500,00"));
}

TEST(CondicaoGrade, ConditionsBecomeBoundSqlThroughTheMap)
{
    const QMap<QString, ColunaSql> mapa{{"NOME", {"f.NOME", db::Value::Type::Text}},
                                        {"VL_EMP", {"e.VALOR", db::Value::Type::Money}}};
    db::Params p;
    const QString sql = condicoesSql(
        {{"nome", OperadorGrade::Igual, "O'BRIEN"}, {"VL_EMP", OperadorGrade::Maior, "1.000,00"}}, mapa, p);
    EXPECT_EQ(sql, QStringLiteral(" and f.NOME = :grade0 and e.VALOR > :grade1"));
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0].second, db::Value(QStringLiteral("O'BRIEN")));
    EXPECT_EQ(p[1].second.asCurrency(), reais("1000,00"));
    db::Params q;
    EXPECT_THROW(condicoesSql({{"VL_PAG", OperadorGrade::Igual, "1"}}, mapa, q), std::invalid_argument);
    EXPECT_THROW(condicoesSql({{"VL_EMP", OperadorGrade::Igual, "x'; drop"}}, mapa, q), std::invalid_argument);
}

class ExportacaoGradeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        v.setLinhas(empenhos());
        v.setAgrupamento({"ORGAO"});
        v.alternarGrupo(3); // 03001 folded: its row is not shown, nor exported
        v.setColunaVisivel("DATA", false);
    }
    QString ler(const QString& nome)
    {
        QFile f(pasta.filePath(nome));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << nome.toStdString();
        return QString::fromUtf8(f.readAll());
    }
    VisaoGrade v{colunas()};
    QTemporaryDir pasta;
};

TEST_F(ExportacaoGradeTest, TheWorkbookHoldsTheLinesAsShownWithNumericAmounts)
{
    // The extension is compared in lower case.
    const QString arquivo = pasta.filePath("X.XLSX");
    ASSERT_TRUE(exportarGrade(v, arquivo));
    const auto wb = office::Workbook::open(arquivo);
    const office::Sheet& s = wb.sheet(0);
    EXPECT_EQ(s.text(1, 1), QStringLiteral("NEMP"));
    EXPECT_EQ(s.text(1, 4), QStringLiteral("VL_EMP")); // DATA hidden
    EXPECT_EQ(s.text(2, 1), QStringLiteral("ORGAO: 02001  Emp R$  1.500,00|Anu R$  50,00"));
    EXPECT_EQ(s.text(3, 1), QStringLiteral("1000003"));
    EXPECT_EQ(s.text(3, 3), QStringLiteral("O'BRIEN COMERCIO  "));
    EXPECT_EQ(s.text(3, 4), QStringLiteral("1000"));
    EXPECT_EQ(s.text(3, 5), QStringLiteral("50"));
    EXPECT_EQ(s.text(4, 5), QString()); // null stays empty
    EXPECT_EQ(s.text(5, 1), QStringLiteral("ORGAO: 03001  Emp R$  200,00|Anu R$  0,00"));
    EXPECT_EQ(s.text(6, 4), QStringLiteral("1700")); // footer
    EXPECT_EQ(s.lastRow(), 6);
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"X.XLSX"});
}

TEST_F(ExportacaoGradeTest, TextAndPageHoldTheSameTexts)
{
    ASSERT_TRUE(exportarGrade(v, pasta.filePath("x.txt")));
    ASSERT_TRUE(exportarGrade(v, pasta.filePath("x.html")));
    const QString txt = ler("x.txt");
    const QString html = ler("x.html");
    for (const QString& t : {QStringLiteral("ORGAO: 02001  Emp R$  1.500,00|Anu R$  50,00"), QStringLiteral("1.000,00"),
                             QStringLiteral("1.700,00"), QStringLiteral("BETA S/A")}) {
        EXPECT_TRUE(txt.contains(t)) << t.toStdString();
        EXPECT_TRUE(html.contains(t.toHtmlEscaped())) << t.toStdString();
    }
    EXPECT_FALSE(txt.contains(QStringLiteral("ALFA")));       // folded
    EXPECT_FALSE(txt.contains(QStringLiteral("10/03/2021"))); // hidden column
    EXPECT_TRUE(html.contains(QStringLiteral("O&#39;BRIEN")) || html.contains(QStringLiteral("O'BRIEN")));
    // No separator: the columns are padded to their width.
    const QStringList linhas = txt.split(QStringLiteral("\r\n"));
    EXPECT_TRUE(linhas[2].startsWith(QStringLiteral("1000003 02001 O'BRIEN COMERCIO")));
}

TEST_F(ExportacaoGradeTest, AFailureLeavesNoFile)
{
    QString erro;
    // A folder in the file's place: nothing can be written there.
    ASSERT_TRUE(QDir(pasta.path()).mkdir("ocupado.xlsx"));
    EXPECT_FALSE(exportarGrade(v, pasta.filePath("ocupado.xlsx"), &erro));
    EXPECT_FALSE(erro.isEmpty());
    EXPECT_FALSE(exportarGrade(v, pasta.filePath("sem/pasta.txt"), &erro));
    EXPECT_FALSE(exportarGrade(v, pasta.filePath("planilha.xls"), &erro)); // no writer for the old format
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    EXPECT_EQ(formatoExportacao("a.Html"), FormatoExportacao::Html);
    EXPECT_EQ(comExtensaoPadrao("/tmp/a"), QStringLiteral("/tmp/a.xlsx"));
    // Under terminal service the dialog starts on the client's drive.
    EXPECT_EQ(pastaInicialExportacao(true), QStringLiteral("//TSCLIENT/C"));
    EXPECT_EQ(pastaInicialExportacao(false), QString());
}

} // namespace
} // namespace tavrin
