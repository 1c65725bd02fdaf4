// SIAI annexes 15 and 19 without a database: the files over hand-made
// lines and report rows, read back against the court's record lengths, and
// the twelve-month window.
#include "LeituraSiai.h"
#include "exports/siai/Anexos15e19Siai.h"
#include "fiscal/anexos/AnexoIII_RCL.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tavrin::test {

namespace {

ValoresSiai valores()
{
    ValoresSiai v;
    v.ano = 2020;
    v.bimestre = 3;
    v.codigoUnidade = QStringLiteral("P038");
    v.nomeEntidade = QStringLiteral("PREFEITURA MUNICIPAL");
    v.momento = QDateTime(QDate(2020, 7, 3), QTime(14, 5, 9));
    return v;
}

// Line c, month k: c * 1000 + k reais; line 3 negative in month 1.
LinhasPessoalSiai linhasTeste()
{
    LinhasPessoalSiai l;
    for (int c : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 17}) {
        ValoresLinhaPessoalSiai v{};
        for (int k = 0; k < 13; ++k)
            v[std::size_t(k)] = Currency::fromCents((c * 1000 + k) * 100);
        l.linhas[c] = v;
    }
    l.linhas[3][0] = Currency::fromCents(-12345);
    l.linhas[17][1] = Currency::fromCents(-987654); // not counted above gross in month 2
    l.despesaTotal = Currency::fromCents(50000000);
    return l;
}

// The court's A15_ records: header (69 blanks), types 1 and 2, trailer (208 blanks).
const std::vector<RegistroTabelado> kTabelaA15{{"0A15_", 219, 0}, {"1 ", 219, 12}, {"2 ", 219, 12}, {"9", 219, 0}};

} // namespace

TEST(SiaiJanelaPessoal, TwelveKeysFromTheStartCrossingTheYearEnd)
{
    const std::array<QString, 12> maio{"052020", "062020", "072020", "082020", "092020", "102020",
                                       "112020", "122020", "012021", "022021", "032021", "042021"};
    const std::array<QString, 12> janeiro{"012020", "022020", "032020", "042020", "052020", "062020",
                                          "072020", "082020", "092020", "102020", "112020", "122020"};
    EXPECT_EQ(mesesJanelaRCL(QStringLiteral("052020")), maio);
    EXPECT_EQ(mesesJanelaRCL(QStringLiteral("012020")), janeiro);
}

TEST(SiaiAnexo15, RecordOrderZerosAndTheLimitsOfTheEdition)
{
    QTemporaryDir dir;
    ValoresAnexoIII rcl;
    rcl.ReceitaCorrenteLiquida = Currency::fromCents(120000000);
    rcl.EmendasIndividuais = Currency::fromCents(100000);
    rcl.EmendasBancada = Currency::fromCents(50000);
    rcl.RCLAjustadaPessoal = Currency::fromCents(100000000); // 1.000.000,00
    const Currency limite = Currency::fromRaw(540000);       // 54 %

    const QString a2020 = dir.filePath(QStringLiteral("A15_2020.TXT"));
    escreverAnexo15(a2020, valores(), edicaoAnexo15Siai(2020), linhasTeste(), &rcl, limite);
    const QStringList l = linhasArquivo(a2020);
    lerArquivoTabelado(a2020, kTabelaA15);
    ASSERT_EQ(l.size(), 27);
    const QStringList ordem{"2 ", "3 ", "4 ", "5 ", "6 ", "7 ", "8 ", "9 ", "10", "12", "13", "14", "15",
                            "16", "1 ", "11", "17", "18", "19", "20", "21", "22", "23", "24", "25"};
    for (int i = 0; i < ordem.size(); ++i) {
        const QString& r = l[i + 1];
        EXPECT_EQ(r.mid(2, 2), ordem[i]) << i;
        EXPECT_EQ(r.left(2), i < 17 ? QStringLiteral("1 ") : QStringLiteral("2 ")) << i;
        EXPECT_EQ(r.mid(4, 7), QString(7, u' '));
        if (i < 17) {
            EXPECT_EQ(r.mid(193, 14), QString(14, u'0')) << "column 14 of line " << ordem[i].toStdString();
            EXPECT_EQ(r.mid(207, 2), QStringLiteral("  "));
        } else {
            EXPECT_EQ(r.mid(39, 170), QString(170, u' '));
        }
    }
    EXPECT_EQ(l[14].mid(11, 196), QString(196, u'0')); // line 16, whatever the data
    EXPECT_EQ(l[2].mid(11, 14), QStringLiteral("-0000000012345"));
    EXPECT_EQ(l[17].mid(25, 14), QStringLiteral("-0000000987654"));
    EXPECT_EQ(l[1].mid(179, 14), QStringLiteral("00000000201200")); // line 2's total column
    for (int i = 18; i <= 21; ++i)
        EXPECT_EQ(l[i].mid(25, 14), QString(14, u'0')) << i;
    EXPECT_EQ(l[18].mid(11, 14), QStringLiteral("00000120000000"));
    EXPECT_EQ(l[21].mid(11, 14), QStringLiteral("00000100000000"));
    EXPECT_EQ(l[22].mid(11, 28), QStringLiteral("0000005000000000000000005000")); // 500.000,00 is 50 %
    EXPECT_EQ(l[23].mid(11, 28), QStringLiteral("0000005400000000000000005400"));
    EXPECT_EQ(l[24].mid(11, 28), QStringLiteral("0000005130000000000000005130"));
    EXPECT_EQ(l[25].mid(11, 28), QStringLiteral("0000004860000000000000004860"));

    // 2019: the same lines, no records of type 2.
    const QString a2019 = dir.filePath(QStringLiteral("A15_2019.TXT"));
    escreverAnexo15(a2019, valores(), edicaoAnexo15Siai(2019), linhasTeste(), nullptr, {});
    const QStringList l19 = linhasArquivo(a2019);
    lerArquivoTabelado(a2019, kTabelaA15);
    ASSERT_EQ(l19.size(), 19);
    EXPECT_EQ(l19[17].left(4), QStringLiteral("1 17"));
    EXPECT_EQ(l19.mid(1, 17), l.mid(1, 17));
    // 2018 writes the same records.
    const QString a2018 = dir.filePath(QStringLiteral("A15_2018.TXT"));
    escreverAnexo15(a2018, valores(), edicaoAnexo15Siai(2018), linhasTeste(), nullptr, {});
    EXPECT_EQ(linhasArquivo(a2018), l19);
}

TEST(SiaiAnexo15, AZeroAdjustedRevenueRefusesTheRunAndWritesNoFile)
{
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("A15_202003.TXT"));
    ValoresAnexoIII rcl;
    rcl.ReceitaCorrenteLiquida = Currency::fromCents(100);
    try {
        escreverAnexo15(arquivo, valores(), edicaoAnexo15Siai(2020), linhasTeste(), &rcl, Currency::fromRaw(540000));
        ADD_FAILURE() << "no refusal";
    } catch (const ErroAnexo& e) {
        EXPECT_EQ(e.mensagem(), kMsgRclPessoalZero.arg(QStringLiteral("0,00")));
    }
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

TEST(SiaiAnexo19, TheSideDecidesTheRecordAndTheTotalsSumByType)
{
    struct Caso {
        const char* unidade;
        int comprimento;
    };
    // Only the câmara's "C" code takes the legislative side; "1..." is executive.
    for (const Caso& c : {Caso{"C038", 390}, Caso{"101001", 404}, Caso{"201001", 404}, Caso{"1038", 404}}) {
        SCOPED_TRACE(c.unidade);
        const EdicaoAnexo19Siai& e = edicaoAnexo19Siai(2020, QString::fromLatin1(c.unidade));
        EXPECT_EQ(&e, &edicaoAnexo19Siai(2019, QString::fromLatin1(c.unidade)));
        EXPECT_EQ(e.registro->comprimento, c.comprimento);
        EXPECT_EQ(conferirLayout(*e.registro), QStringList{});
    }

    QTemporaryDir dir;
    // No rows: header, three zero totals, trailer numbered 5.
    const QString vazio = dir.filePath(QStringLiteral("vazio.TXT"));
    escreverAnexo19(vazio, valores(), edicaoAnexo19Siai(2020, QStringLiteral("201001")), {});
    const std::vector<RegistroTabelado> tabela{{"0A19_", 160, 0}, {"1 ", 404, 12}, {"9", 391, 0}};
    lerArquivoTabelado(vazio, tabela);
    const QStringList v = linhasArquivo(vazio);
    ASSERT_EQ(v.size(), 5);
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(v[i].mid(11, 140), QString(140, u'0')) << i;
    EXPECT_EQ(v[1].left(11), QStringLiteral("1 01       "));
    EXPECT_EQ(v[2].left(11), QStringLiteral("1 03       "));
    EXPECT_EQ(v[3].left(11), QStringLiteral("1 15       "));
    EXPECT_EQ(v[4], QStringLiteral("9") + QString(380, u' ') + QStringLiteral("0000000005"));

    // A row of SIT "03" beside the "1 03" total; legislative: no VALOR06.
    std::vector<LinhaCaixaSiai> linhas(3);
    linhas[0] = {QStringLiteral("0001"), QStringLiteral("03"), {}};
    linhas[1] = {QStringLiteral("0002"), QStringLiteral("08"), {}};
    linhas[2] = {QStringLiteral("0003"), QStringLiteral("14"), {}};
    for (std::size_t k = 0; k < 10; ++k) {
        linhas[0].valor[k] = Currency::fromCents(std::int64_t(k + 1) * 100);
        linhas[1].valor[k] = Currency::fromCents(-std::int64_t(k + 1) * 1000);
        linhas[2].valor[k] = Currency::fromCents(999999);
    }
    const QString leg = dir.filePath(QStringLiteral("leg.TXT"));
    escreverAnexo19(leg, valores(), edicaoAnexo19Siai(2020, QStringLiteral("C038")), linhas);
    lerArquivoTabelado(leg, {{"0A19_", 160, 0}, {"1 ", 390, 12}, {"9", 391, 0}});
    const QStringList l = linhasArquivo(leg);
    ASSERT_EQ(l.size(), 8);
    EXPECT_EQ(l[1].left(4), QStringLiteral("1 03"));
    EXPECT_EQ(l[5].left(4), QStringLiteral("1 03"));
    EXPECT_EQ(l[3].left(4), QStringLiteral("1 14")); // another type: written, in no sum
    const std::array<int, 9> colunas{1, 2, 3, 4, 5, 7, 8, 9, 10};
    for (std::size_t i = 0; i < colunas.size(); ++i) {
        const int inicio = 12 + int(i) * 14;
        const Currency livre = Currency::fromCents(colunas[i] * 100),
                       processado = Currency::fromCents(-colunas[i] * 1000);
        EXPECT_EQ(valorNaLinha(l[1], inicio), livre) << i;
        EXPECT_EQ(valorNaLinha(l[4], inicio), processado) << i; // "1 01"
        EXPECT_EQ(valorNaLinha(l[5], inicio), livre) << i;      // "1 03"
        EXPECT_EQ(valorNaLinha(l[6], inicio), livre + processado) << i;
    }
    EXPECT_TRUE(l[2].mid(11, 14).startsWith(u'-'));
    EXPECT_EQ(l[7].right(10), QStringLiteral("0000000008"));
}

TEST(SiaiAnexo19, The2018EditionTakesTheStatementsOrderAndItsOwnTotals)
{
    const EdicaoAnexo19Siai& e = edicaoAnexo19Siai(2018, QStringLiteral("C038"));
    EXPECT_EQ(&e, &edicaoAnexo19Siai(2018, QStringLiteral("201001"))); // one statement for every unit
    EXPECT_EQ(conferirLayout(*e.registro), QStringList{});
    const std::vector<RegistroTabelado> tabela{{"0A19_", 160, 0}, {"1 ", 390, 12}, {"9", 391, 0}};
    QTemporaryDir dir;

    // No movement: the builder's fourteen zero rows, three zero totals.
    std::vector<LinhaCaixaSiai> zeros;
    for (const char* sit : {"02", "03", "04", "05", "06", "07", "08", "09", "10", "11", "12", "13", "15", "16"})
        zeros.push_back(
            {QString::fromLatin1(sit) < QStringLiteral("15") ? QStringLiteral("0001") : QStringLiteral("0002"),
             QString::fromLatin1(sit),
             {}});
    const QString vazio = dir.filePath(QStringLiteral("vazio.TXT"));
    escreverAnexo19(vazio, valores(), e, zeros);
    lerArquivoTabelado(vazio, tabela);
    const QStringList v = linhasArquivo(vazio);
    ASSERT_EQ(v.size(), 19);
    for (int i = 1; i <= 17; ++i)
        EXPECT_EQ(v[i].mid(11, 126), QString(126, u'0')) << i;
    EXPECT_EQ(v[15].left(11), QStringLiteral("1 01       "));
    EXPECT_EQ(v[16].left(11), QStringLiteral("1 14       "));
    EXPECT_EQ(v[17].left(11), QStringLiteral("1 17       "));

    // Column k of a row holds k; the file's order is 6, 3, 2, 4, 7, 9, 1, 5, 8.
    std::vector<LinhaCaixaSiai> linhas(2);
    linhas[0] = {QStringLiteral("0001"), QStringLiteral("02"), {}};
    linhas[1] = {QStringLiteral("0002"), QStringLiteral("15"), {}};
    for (std::size_t k = 0; k < 10; ++k) {
        linhas[0].valor[k] = Currency::fromCents(std::int64_t(k + 1) * 100);
        linhas[1].valor[k] = Currency::fromCents(std::int64_t(k + 1) * 10000);
    }
    linhas[1].valor[0] = Currency::fromCents(-5000000); // a negative net availability (g)
    const QString arquivo = dir.filePath(QStringLiteral("A19.TXT"));
    escreverAnexo19(arquivo, valores(), e, linhas);
    lerArquivoTabelado(arquivo, tabela);
    const QStringList l = linhasArquivo(arquivo);
    ASSERT_EQ(l.size(), 7);
    const std::array<std::size_t, 9> ordem{6, 3, 2, 4, 7, 9, 1, 5, 8};
    for (std::size_t i = 0; i < ordem.size(); ++i) {
        const int inicio = 12 + int(i) * 14;
        const Currency a = linhas[0].valor[ordem[i] - 1], b = linhas[1].valor[ordem[i] - 1];
        EXPECT_EQ(valorNaLinha(l[1], inicio), a) << i;
        EXPECT_EQ(valorNaLinha(l[2], inicio), b) << i;
        EXPECT_EQ(valorNaLinha(l[3], inicio), a) << i; // "1 01"
        EXPECT_EQ(valorNaLinha(l[4], inicio), b) << i; // "1 14"
        EXPECT_EQ(valorNaLinha(l[5], inicio), a + b) << i;
    }
    EXPECT_EQ(l[2].mid(95, 14), QStringLiteral("-0000005000000"));
    EXPECT_EQ(l[6], QStringLiteral("9") + QString(380, u' ') + QStringLiteral("0000000007"));
}

} // namespace tavrin::test
