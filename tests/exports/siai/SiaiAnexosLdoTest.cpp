// SIAI annexes 29 to 37 (the LDO goals and risks) over hand-made tbLDO rows:
// files read back at the positions of the court's tables, the computed
// lines, shares and variations, the fixed lines of annexes 33 and 34 placed
// by sequence number (by position for the 2018 annex 33), and the empty
// reports.
#include "LeituraSiai.h"
#include "exports/siai/AnexosLdo.h"

#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace tavrin::test {

namespace {

ValoresSiai valoresLdo()
{
    ValoresSiai v;
    v.ano = 2019;
    v.bimestre = 3;
    v.codigoUnidade = QStringLiteral("P038");
    v.nomeEntidade = QStringLiteral("PREFEITURA MUNICIPAL DE SÃO JOSÉ");
    v.momento = QDateTime(QDate(2019, 7, 3), QTime(9, 30, 0));
    return v;
}

Currency reais(double v)
{
    return Currency::fromCents(std::llround(v * 100));
}

LinhaLdo ldo(int grupo, int sequencia, std::initializer_list<double> valores, const QString& descricao = {})
{
    LinhaLdo l;
    l.grupo = grupo;
    l.sequencia = sequencia;
    std::size_t i = 0;
    for (double x : valores)
        l.valor[i++] = reais(x);
    l.descricao = descricao;
    return l;
}

using Escritor = std::function<void(const QString&, const ValoresSiai&, const std::vector<LinhaLdo>&)>;

struct Arquivo {
    QStringList detalhes; // the records between header and trailer
    QString trailer;
};

// Writes the file and reads it back against the court's record lengths.
Arquivo escrever(const Escritor& e, const std::vector<LinhaLdo>& linhas, int comprimento)
{
    QTemporaryDir dir;
    const QString caminho = dir.filePath(QStringLiteral("A.TXT"));
    e(caminho, valoresLdo(), linhas);
    auto porChave = lerArquivoTabelado(caminho, {{"0", 160, 0}, {"1", comprimento, 0}, {"9", 160, 0}});
    Arquivo a{porChave[QStringLiteral("1")], porChave[QStringLiteral("9")].value(0)};
    EXPECT_EQ(porChave[QStringLiteral("0")].size(), 1);
    return a;
}

QString campo(const QString& linha, int inicio)
{
    return linha.mid(inicio - 1, 14);
}

Escritor comPib(void (*f)(const QString&, const ValoresSiai&, const std::vector<LinhaLdo>&, Currency), Currency pib)
{
    return [f, pib](const QString& c, const ValoresSiai& v, const std::vector<LinhaLdo>& l) { f(c, v, l, pib); };
}

// A33_ and A34_ line amounts.
constexpr int kInicios3[] = {40, 54, 68};

} // namespace

TEST(SiaiAnexosLdo, LayoutTablesAreSound)
{
    for (const RecordLayout& l : {layoutRegistroA29(), layoutRegistroA30(), layoutRegistroA31(), layoutRegistroA32(),
                                  layoutRegistroA33e34(), layoutRegistroA35(), layoutRegistroA36(), layoutRegistroA37(),
                                  layoutCabecalhoSiai(molduraLdo(QStringLiteral("A29_"))),
                                  layoutTrailerSiai(molduraLdo(QStringLiteral("A29_")))})
        EXPECT_TRUE(conferirLayout(l).isEmpty()) << l.nome.toStdString();
}

TEST(SiaiAnexosLdo, EmptyReportsWriteHeaderAndTrailerOrTheirZeroLines)
{
    struct Caso {
        const char* nome;
        Escritor escritor;
        int comprimento;
        int detalhes;
    };
    const Caso casos[] = {
        {"A29_", comPib(escreverAnexo29, reais(1000)), 200, 0},
        {"A30_", comPib(escreverAnexo30, reais(1000)), 200, 0},
        {"A31_", escreverAnexo31, 210, 0},
        {"A32_", escreverAnexo32, 200, 0},
        {"A33_", escreverAnexo33, 200, 13},
        {"A34_", escreverAnexo34, 200, 53},
        {"A33_ 2018", escreverAnexo33_2018, 200, 12},
        {"A34_ 2018", escreverAnexo34_2018, 200, 54},
        {"A35_", escreverAnexo35, 218, 0},
        {"A36_", escreverAnexo36, 28, 0},
        {"A37_", escreverAnexo37, 200, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const Arquivo a = escrever(c.escritor, {}, c.comprimento);
        ASSERT_EQ(a.detalhes.size(), c.detalhes);
        EXPECT_EQ(a.trailer.right(10), QStringLiteral("%1").arg(c.detalhes + 2, 10, 10, QLatin1Char('0')));
        for (const QString& l : a.detalhes)
            for (int inicio : kInicios3)
                EXPECT_EQ(campo(l, inicio), QStringLiteral("00000000000000"));
    }
}

TEST(SiaiAnexosLdo, AnnualGoalsComputePrimaryResultAndPibShares)
{
    std::vector<LinhaLdo> linhas;
    for (int s = 1; s <= 9; ++s)
        linhas.push_back(ldo(1, s, {s == 2 ? 1000.0 : s == 4 ? 400.0 : 10.0 * s, 1, 2, 3, 4, 5}));
    linhas[7].valor[2] = reais(90); // PPP revenue in the year after
    linhas[8].valor[2] = reais(30); // PPP expense
    const Arquivo a = escrever(comPib(escreverAnexo29, reais(100000)), linhas, 200);
    ASSERT_EQ(a.detalhes.size(), 11);
    EXPECT_EQ(a.trailer.right(10), QStringLiteral("0000000013"));
    const QString& l5 = a.detalhes[4];
    EXPECT_EQ(l5.mid(2, 2), QStringLiteral(" 5"));
    EXPECT_EQ(campo(l5, 40), QStringLiteral("00000000060000"));
    EXPECT_EQ(campo(l5, 68), QStringLiteral("00000000000060"));
    EXPECT_EQ(a.detalhes[9].mid(2, 2), QStringLiteral("10"));
    EXPECT_EQ(campo(a.detalhes[10], 82), QStringLiteral("00000000006000")); // the PPP impact, 90 − 30
    EXPECT_EQ(a.detalhes[10].mid(2, 2), QStringLiteral("11"));

    // Without the indices every share is zero and the amounts stay.
    const Arquivo semPib = escrever(comPib(escreverAnexo29, Currency()), linhas, 200);
    for (const QString& l : semPib.detalhes)
        for (int inicio : {68, 110, 152})
            EXPECT_EQ(campo(l, inicio), QStringLiteral("00000000000000"));
    EXPECT_EQ(campo(semPib.detalhes[1], 40), QStringLiteral("00000000100000"));
}

TEST(SiaiAnexosLdo, EvaluationOfPreviousGoalsWithAZeroForecast)
{
    const Arquivo a = escrever(comPib(escreverAnexo30, reais(1000)), {ldo(1, 1, {0, 50}), ldo(1, 2, {200, 150})}, 200);
    ASSERT_EQ(a.detalhes.size(), 2);
    EXPECT_EQ(campo(a.detalhes[0], 96), QStringLiteral("00000000005000"));
    EXPECT_EQ(campo(a.detalhes[0], 110), QStringLiteral("00000000000000"));
    EXPECT_EQ(campo(a.detalhes[0], 82), QStringLiteral("00000000000500")); // 50 of 1.000: 5 %
    EXPECT_EQ(campo(a.detalhes[1], 110), QStringLiteral("-0000000002500"));
}

TEST(SiaiAnexosLdo, VariationsOnTheYearBefore)
{
    struct Caso {
        double p, x;
        const char* esperado;
    };
    const Caso casos[] = {
        {200, 150, "-0000000002500"}, {-100, -150, "-0000000005000"}, {-100, -50, "-0000000005000"},
        {100, 150, "00000000005000"}, {0, 150, "00000000000000"},     {300, 100, "-0000000006667"},
    };
    for (const Caso& c : casos) {
        const Arquivo a = escrever(escreverAnexo31, {ldo(1, 1, {c.p, c.x})}, 210);
        ASSERT_EQ(a.detalhes.size(), 1);
        EXPECT_EQ(campo(a.detalhes[0], 68), QString::fromLatin1(c.esperado)) << c.p << " " << c.x;
    }
}

TEST(SiaiAnexosLdo, ComparedGoalsShareTheLineNumbersOfBothGroups)
{
    // Three current rows: the first constant row takes line 4 and the
    // primary result follows it, from the kept line 2.
    const Arquivo a =
        escrever(escreverAnexo31,
                 {ldo(1, 1, {1, 1, 1, 1, 1, 1}), ldo(1, 2, {500, 600, 0, 0, 0, 0}), ldo(1, 3, {1, 1, 1, 1, 1, 1}),
                  ldo(2, 1, {100, 100, 0, 0, 0, 0}), ldo(2, 2, {1, 1, 1, 1, 1, 1})},
                 210);
    ASSERT_EQ(a.detalhes.size(), 6);
    QStringList numeros;
    for (const QString& l : a.detalhes)
        numeros << l.mid(2, 2);
    EXPECT_EQ(numeros.join(u'|'), QStringLiteral(" 1| 2| 3| 4| 5| 6"));
    EXPECT_EQ(campo(a.detalhes[4], 40), QStringLiteral("00000000040000"));
    EXPECT_EQ(campo(a.detalhes[4], 54), QStringLiteral("00000000050000"));
    EXPECT_EQ(campo(a.detalhes[4], 68), QStringLiteral("00000000002500")); // 500 on 400
    EXPECT_EQ(a.detalhes[5].right(10), QStringLiteral("0000000007"));
}

TEST(SiaiAnexosLdo, NetEquitySharesOfEachBlock)
{
    const Arquivo a = escrever(
        escreverAnexo32,
        {ldo(1, 1, {600, 600}), ldo(1, 2, {300, 300}), ldo(1, 3, {100, -100}), ldo(1, 4, {50, 0}), ldo(1, 5, {150, 0})},
        200);
    ASSERT_EQ(a.detalhes.size(), 5);
    const char* esperados[][2] = {{"00000000006000", "00000000007500"},
                                  {"00000000003000", "00000000003750"},
                                  {"00000000001000", "-0000000001250"},
                                  {"00000000002500", "00000000000000"},
                                  {"00000000007500", "00000000000000"}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(campo(a.detalhes[i], 54), QString::fromLatin1(esperados[i][0])) << i;
        EXPECT_EQ(campo(a.detalhes[i], 82), QString::fromLatin1(esperados[i][1])) << i;
    }
}

TEST(SiaiAnexosLdo, AssetSalesLinesAddTheirRows)
{
    std::vector<LinhaLdo> linhas;
    for (int s = 1; s <= 9; ++s)
        linhas.push_back(ldo(s <= 4 ? 1 : 2, s, {double(1 << s), double(s), 0}));
    linhas.erase(linhas.begin() + 5); // sequence 6 missing: its line is zero
    const Arquivo a = escrever(escreverAnexo33, linhas, 200);
    ASSERT_EQ(a.detalhes.size(), 13);
    EXPECT_EQ(a.trailer.right(10), QStringLiteral("0000000015"));
    auto v = [&](int linha) { return valorNaLinha(a.detalhes[linha - 1], 40); };
    EXPECT_EQ(a.detalhes[6].left(4), QStringLiteral("1  7"));
    EXPECT_EQ(a.detalhes[12].left(4), QStringLiteral("1 13"));
    EXPECT_EQ(v(9), Currency());
    EXPECT_EQ(v(7), v(8) + v(9) + v(10));
    EXPECT_EQ(v(6), v(7) + v(11));
    EXPECT_EQ(v(1), reais(2 + 4 + 8 + 16));
    EXPECT_EQ(v(11), reais(256 + 512));
}

TEST(SiaiAnexosLdo, PensionRegimeLinesGoBySequenceNumber)
{
    std::vector<LinhaLdo> grupo1;
    for (int s = 1; s <= 20; ++s)
        grupo1.push_back(ldo(1, s, {double(s), 100.0 * s, -1.0 * s}));
    const Arquivo a = escrever(escreverAnexo34, grupo1, 200);
    ASSERT_EQ(a.detalhes.size(), 53);
    EXPECT_EQ(a.trailer.right(10), QStringLiteral("0000000055"));
    std::map<QString, QString> porCodigo;
    for (const QString& l : a.detalhes)
        porCodigo[l.left(4)] = l;
    EXPECT_FALSE(porCodigo.contains(QStringLiteral("1 20")));
    EXPECT_EQ(a.detalhes[18].left(4), QStringLiteral("1 19"));
    EXPECT_EQ(a.detalhes[19].left(4), QStringLiteral("1 21"));
    EXPECT_EQ(a.detalhes[19].right(10), QStringLiteral("0000000021"));
    auto v = [&](int linha, int coluna) {
        return valorNaLinha(porCodigo[QStringLiteral("1 %1").arg(linha, 2)], kInicios3[coluna]);
    };
    for (int c = 0; c < 3; ++c) {
        const int fator = c == 0 ? 1 : c == 1 ? 100 : -1;
        EXPECT_EQ(v(1, c), reais(fator * (55 - 11)));
        EXPECT_EQ(v(17, c), reais(fator * (12 + 13 + 14 + 15 + 16 + 17 + 18 + 19 - 20)));
        EXPECT_EQ(v(30, c), v(1, c) + v(17, c));
        EXPECT_EQ(v(46, c), v(30, c));
        EXPECT_EQ(v(16, c), reais(fator * 11));
        EXPECT_EQ(v(29, c), reais(fator * 20));
        for (int linha = 31; linha <= 54; ++linha)
            if (linha != 46)
                EXPECT_EQ(v(linha, c), Currency()) << linha;
    }

    // A row added before the others shifts no line.
    std::vector<LinhaLdo> comExtra = grupo1;
    comExtra.insert(comExtra.begin(), ldo(1, 0, {7777, 7777, 7777}));
    EXPECT_EQ(escrever(escreverAnexo34, comExtra, 200).detalhes, a.detalhes);

    // Contributions: the fourth row counts only in the sums, line 54 is the fifth.
    std::vector<LinhaLdo> grupo3;
    for (int s = 29; s <= 34; ++s)
        grupo3.push_back(ldo(3, s, {double(1 << (s - 29))}));
    const Arquivo c = escrever(escreverAnexo34, grupo3, 200);
    EXPECT_EQ(valorNaLinha(c.detalhes[52], 40), reais(16));
    EXPECT_EQ(valorNaLinha(c.detalhes[51], 40), reais(8 + 16 + 32));
    EXPECT_EQ(valorNaLinha(c.detalhes[45], 40), reais(32)); // line 47
}

// The 2018 edition of the fixed lines: annex 33 from the first seven rows by
// position, with no line 12; annex 34 with a line 20, the rest as 2019.
TEST(SiaiAnexosLdo, The2018FixedLinesDifferOnlyWhereTheirTablesDo)
{
    // Grupos and sequence numbers that 2019 would place elsewhere: 2018 goes by position.
    std::vector<LinhaLdo> linhas;
    for (int p = 1; p <= 8; ++p)
        linhas.push_back(ldo(p <= 2 ? 1 : 2, 10 * p, {double(1 << p), double(p), -1.0 * p}));
    const Arquivo a33 = escrever(escreverAnexo33_2018, linhas, 200);
    ASSERT_EQ(a33.detalhes.size(), 12);
    EXPECT_EQ(a33.trailer.right(10), QStringLiteral("0000000014"));
    struct Caso33 {
        int linha;
        std::vector<int> posicoes;
    };
    const Caso33 casos33[] = {
        {1, {1, 2}}, {2, {1, 2}},  {3, {1}},  {4, {2}},  {5, {3, 4, 5, 6, 7}}, {6, {3, 4, 5}}, {7, {3}}, {8, {4}},
        {9, {5}},    {10, {6, 7}}, {11, {6}}, {13, {7}}, // the eighth row is not read
    };
    for (std::size_t i = 0; i < std::size(casos33); ++i) {
        const Caso33& c = casos33[i];
        const QString& registro = a33.detalhes[int(i)];
        EXPECT_EQ(registro.left(4), QStringLiteral("1 %1").arg(c.linha, 2));
        for (int coluna = 0; coluna < 3; ++coluna) {
            Currency esperado;
            for (int p : c.posicoes)
                esperado += linhas[std::size_t(p - 1)].valor[std::size_t(coluna)];
            EXPECT_EQ(valorNaLinha(registro, kInicios3[coluna]), esperado) << c.linha << " " << coluna;
        }
    }

    // Annex 34: 2018 is 2019 with line 20 (sequences 12 and 13 of grupo 1)
    // between 19 and 21, every later sequence number one up.
    std::vector<LinhaLdo> rpps;
    for (int s = 1; s <= 20; ++s)
        rpps.push_back(ldo(1, s, {double(s), 100.0 * s, -1.0 * s}));
    for (int s = 21; s <= 34; ++s)
        rpps.push_back(ldo(s <= 28 ? 2 : 3, s, {double(s), 0, 3}));
    const Arquivo de2019 = escrever(escreverAnexo34, rpps, 200);
    const Arquivo de2018 = escrever(escreverAnexo34_2018, rpps, 200);
    ASSERT_EQ(de2018.detalhes.size(), 54);
    EXPECT_EQ(de2018.trailer.right(10), QStringLiteral("0000000056"));
    const QString& linha20 = de2018.detalhes[19];
    EXPECT_EQ(linha20.left(4), QStringLiteral("1 20"));
    EXPECT_EQ(linha20.right(10), QStringLiteral("0000000021"));
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(valorNaLinha(linha20, kInicios3[c]), rpps[11].valor[std::size_t(c)] + rpps[12].valor[std::size_t(c)]);
    for (int i = 0; i < 53; ++i) {
        const QString& x = de2019.detalhes[i];
        const QString& y = de2018.detalhes[i < 19 ? i : i + 1];
        EXPECT_EQ(y.left(190), x.left(190)) << i;
    }
    for (int c = 0; c < 3; ++c) // 46 = 30 − 45
        EXPECT_EQ(valorNaLinha(de2018.detalhes[45], kInicios3[c]),
                  valorNaLinha(de2018.detalhes[29], kInicios3[c]) - valorNaLinha(de2018.detalhes[44], kInicios3[c]));
}

TEST(SiaiAnexosLdo, WaiversWithEmptyTextsKeepTheirWidth)
{
    LinhaLdo l = ldo(1, 1, {10, 20, 30});
    LinhaLdo m = ldo(1, 2, {1, 2, 3});
    m.spb = QStringLiteral("SETOR");
    m.tributo = QStringLiteral("IPTU");
    m.modalidade = QString(60, u'M');
    const Arquivo a = escrever(escreverAnexo35, {l, m}, 218);
    ASSERT_EQ(a.detalhes.size(), 2);
    EXPECT_EQ(a.detalhes[0].mid(2, 150), QString(150, u' '));
    EXPECT_EQ(campo(a.detalhes[0], 167), QStringLiteral("00000000002000"));
    EXPECT_EQ(campo(a.detalhes[0], 195), QStringLiteral("00000000000000"));
    EXPECT_EQ(a.detalhes[1].mid(52, 4), QStringLiteral("IPTU"));
    EXPECT_EQ(a.detalhes[1].mid(102, 50), QString(50, u'M'));
}

TEST(SiaiAnexosLdo, ExpansionMarginLines)
{
    std::vector<LinhaLdo> linhas{ldo(1, 1, {1000}), ldo(1, 2, {200}), ldo(1, 3, {100}), ldo(1, 4, {50}),
                                 ldo(1, 5, {300})};
    const Arquivo a = escrever(escreverAnexo36, linhas, 28);
    ASSERT_EQ(a.detalhes.size(), 10);
    EXPECT_EQ(a.trailer.right(10), QStringLiteral("0000000012"));
    const char* esperados[] = {"00000000100000", "00000000020000", "00000000010000", "00000000070000",
                               "00000000005000", "00000000075000", "00000000030000", "00000000030000",
                               "00000000000000", "00000000045000"};
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(a.detalhes[i].mid(2, 2), QStringLiteral("%1").arg(i + 1, 2));
        EXPECT_EQ(campo(a.detalhes[i], 5), QString::fromLatin1(esperados[i])) << i + 1;
    }
    linhas.resize(3);
    EXPECT_EQ(escrever(escreverAnexo36, linhas, 28).trailer.right(10), QStringLiteral("0000000006"));
}

TEST(SiaiAnexosLdo, FiscalRisksOnlyWithAValue)
{
    std::vector<LinhaLdo> linhas;
    for (int s = 1; s <= 11; ++s)
        linhas.push_back(ldo(1, s,
                             {s == 2    ? 100.0
                              : s == 7  ? -10.0
                              : s == 11 ? 5.0
                                        : 0.0,
                              3},
                             s == 7 ? QString(50, u'A') + QString(30, u'B') : QStringLiteral("PROVIDÊNCIA")));
    const Arquivo a = escrever(escreverAnexo37, linhas, 200);
    ASSERT_EQ(a.detalhes.size(), 3);
    EXPECT_EQ(a.trailer.right(10), QStringLiteral("0000000005"));
    EXPECT_EQ(a.detalhes[0].mid(2, 50).trimmed(), QStringLiteral("Dívidas em Processos de Reconhecimento"));
    EXPECT_EQ(a.detalhes[1].mid(2, 50).trimmed(), QStringLiteral("Frustação de Arrecadação"));
    EXPECT_EQ(a.detalhes[2].mid(2, 50).trimmed(), QStringLiteral("Outros Riscos Fiscais"));
    EXPECT_EQ(a.detalhes[1].right(10), QStringLiteral("0000000003"));
    EXPECT_EQ(campo(a.detalhes[1], 53), QStringLiteral("-0000000001000"));
    EXPECT_EQ(a.detalhes[1].mid(66, 50), QString(50, u'A'));
    EXPECT_EQ(campo(a.detalhes[1], 117), QStringLiteral("00000000000300"));
    EXPECT_EQ(a.detalhes[0].mid(66, 50).trimmed(), QStringLiteral("PROVIDÊNCIA"));
}

} // namespace tavrin::test
