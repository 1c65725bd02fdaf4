// SIAI annexes 29 to 37 written by "Gerar" over the small generated year in
// the exercises 2018, 2019 and 2020: every record of its table's length, each
// amount equal to its tbLDO row or the sum of its rows read by SQL, 2018
// writing annexes 33 and 34 with their own lines and the others as 2019,
// and 2020 writing only A31_, byte for byte as 2019 does; the window of 2019
// writing the nine files.
#include "LeituraSiai.h"
#include "SiaiAnoGerado.h"

#include "ScriptedInteraction.h"
#include "core/Contexto.h"
#include "db/Query.h"
#include "exports/forms/TFrmSiaiRN.h"
#include "exports/siai/ExecucaoSiai.h"
#include "shell/Bancos.h"

#include <QDir>
#include <QFile>
#include <QCheckBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace tavrin::test {

namespace {

const QStringList kCaixasLdo{
    QStringLiteral("CheckBox29"), QStringLiteral("CheckBox30"), QStringLiteral("CheckBox31"),
    QStringLiteral("CheckBox32"), QStringLiteral("CheckBox33"), QStringLiteral("CheckBox34"),
    QStringLiteral("CheckBox35"), QStringLiteral("CheckBox36"), QStringLiteral("CheckBox37"),
};

// The sum of a column of report rows, grupo and sequences from `de` to `ate`.
Currency soma(int relatorio, int grupo, int de, int ate, int coluna)
{
    return BancoAno()
        .value(QStringLiteral("select coalesce(sum(VALOR%1), 0) from TBLDO where RELATORIO = :r and GRUPO = :g "
                              "and SEQUENCIA between :de and :ate")
                   .arg(coluna, 2, 10, QLatin1Char('0')),
               {{QStringLiteral("r"), relatorio},
                {QStringLiteral("g"), grupo},
                {QStringLiteral("de"), de},
                {QStringLiteral("ate"), ate}})
        .asCurrency();
}

std::map<QString, QStringList> ler(const QTemporaryDir& dir, const char* codigo, int comprimento)
{
    return lerArquivoTabelado(dir.filePath(QString::fromLatin1(codigo) + QStringLiteral("202003.TXT")),
                              {{"0", 160, 0}, {"1", comprimento, 0}, {"9", 160, 0}});
}

// Every box with its generator, nine files and no failure.
testing::AssertionResult gerouOsNoveLdo(const ResultadoGeracaoSiai& r, const QTemporaryDir& dir)
{
    if (!r.falha.isEmpty())
        return testing::AssertionFailure() << r.falha.toStdString();
    if (!r.semGerador.isEmpty())
        return testing::AssertionFailure() << r.semGerador.size() << " boxes without a generator";
    const auto arquivos = QDir(dir.path()).entryList(QDir::Files).size();
    if (arquivos != 9)
        return testing::AssertionFailure() << arquivos << " files";
    return testing::AssertionSuccess();
}

// A column of the report's rows in their order (GRUPO, SEQUENCIA).
std::vector<Currency> colunaLdoPorPosicao(int relatorio, int coluna)
{
    db::Query q(BancoAno());
    q.setSql(QStringLiteral("select VALOR%1 from TBLDO where RELATORIO = :r order by GRUPO, SEQUENCIA")
                 .arg(coluna, 2, 10, QLatin1Char('0')));
    q.bind(QStringLiteral("r"), relatorio);
    q.open();
    std::vector<Currency> valores;
    for (; !q.eof(); q.next())
        valores.push_back(q.field(0).asCurrency());
    return valores;
}

// "Gerar" with the nine LDO boxes ticked, into `dir`.
ResultadoGeracaoSiai gerarLdo(ExecucaoSiai& e, const QTemporaryDir& dir)
{
    e.valores().pasta = dir.path();
    e.valores().codigoUnidade = QStringLiteral("P038");
    QSet<QString> marcadas(kCaixasLdo.begin(), kCaixasLdo.end());
    return e.gerar(marcadas);
}

} // namespace

TEST_F(SiaiAnoGerado, LdoAnnexesAgreeWithTbLdo)
{
    ctx().AnoExercicio = QStringLiteral("2019");
    QTemporaryDir dir;
    ExecucaoSiai e(BancoAno(), ctx());
    ASSERT_TRUE(gerouOsNoveLdo(gerarLdo(e, dir), dir));

    // The rows of the goal annexes, line by line (computed lines skipped).
    struct Metas {
        const char* codigo;
        int relatorio, comprimento, registros;
        std::vector<int> linhasDasSequencias;     // line of sequence 1, 2...
        std::vector<std::pair<int, int>> colunas; // (start, VALOR column)
    };
    const Metas metas[] = {
        {"A29_", 2, 200, 11, {1, 2, 3, 4, 6, 7, 8, 9, 10}, {{40, 1}, {54, 2}, {82, 3}, {96, 4}, {124, 5}, {138, 6}}},
        {"A30_", 3, 200, 8, {1, 2, 3, 4, 6, 7, 8}, {{40, 1}, {68, 2}}},
        {"A32_", 5, 200, 6, {1, 2, 3, 4, 5, 6}, {{40, 1}, {68, 2}, {96, 3}}},
    };
    for (const Metas& m : metas) {
        SCOPED_TRACE(m.codigo);
        const QStringList l = ler(dir, m.codigo, m.comprimento)[QStringLiteral("1")];
        ASSERT_EQ(l.size(), m.registros);
        for (std::size_t s = 0; s < m.linhasDasSequencias.size(); ++s)
            for (auto [inicio, coluna] : m.colunas)
                EXPECT_EQ(valorNaLinha(l[m.linhasDasSequencias[s] - 1], inicio),
                          soma(m.relatorio, 1, int(s) + 1, int(s) + 1, coluna))
                    << s + 1 << " " << coluna;
    }
    // A29_'s primary result: line 2 less line 4.
    const QStringList a29 = ler(dir, "A29_", 200)[QStringLiteral("1")];
    EXPECT_EQ(valorNaLinha(a29[4], 40), soma(2, 1, 2, 2, 1) - soma(2, 1, 4, 4, 1));

    // A31_: grupo 1 on lines 1-4 and 6-8, grupo 2 on 9-15.
    const QStringList a31 = ler(dir, "A31_", 210)[QStringLiteral("1")];
    ASSERT_EQ(a31.size(), 15);
    const int linhasA31[] = {1, 2, 3, 4, 6, 7, 8};
    for (int g = 1; g <= 2; ++g)
        for (int s = 1; s <= 7; ++s)
            for (int c = 1; c <= 6; ++c)
                EXPECT_EQ(valorNaLinha(a31[(g == 1 ? linhasA31[s - 1] : 8 + s) - 1], c == 1 ? 40 : 26 + 28 * (c - 1)),
                          soma(4, g, s, s, c));

    // A33_ and A34_: each line the sum of its sequences, typed from the court's tables.
    struct Fixa {
        int linha, grupo, de, ate;
        int menosDe = 0, menosAte = 0; // a sum subtracted (line 1 and 17 of A34_)
    };
    const std::vector<Fixa> tabelaA33{{1, 1, 1, 4},  {2, 1, 1, 1},  {3, 1, 2, 2}, {4, 1, 3, 3}, {5, 1, 4, 4},
                                      {6, 2, 5, 9},  {7, 2, 5, 7},  {8, 2, 5, 5}, {9, 2, 6, 6}, {10, 2, 7, 7},
                                      {11, 2, 8, 9}, {12, 2, 8, 8}, {13, 2, 9, 9}};
    const std::vector<Fixa> tabelaA34{{1, 1, 1, 10, 11, 11},
                                      {2, 1, 1, 7},
                                      {3, 1, 1, 2},
                                      {4, 1, 1, 1},
                                      {5, 1, 2, 2},
                                      {6, 1, 3, 3},
                                      {7, 1, 4, 4},
                                      {8, 1, 5, 5},
                                      {9, 1, 6, 7},
                                      {10, 1, 6, 6},
                                      {11, 1, 7, 7},
                                      {12, 1, 8, 10},
                                      {13, 1, 8, 8},
                                      {14, 1, 9, 9},
                                      {15, 1, 10, 10},
                                      {16, 1, 11, 11},
                                      {17, 1, 12, 19, 20, 20},
                                      {18, 1, 12, 18},
                                      {19, 1, 12, 15},
                                      {21, 1, 12, 12},
                                      {22, 1, 13, 13},
                                      {23, 1, 14, 14},
                                      {24, 1, 15, 15},
                                      {25, 1, 16, 16},
                                      {26, 1, 17, 17},
                                      {27, 1, 18, 18},
                                      {28, 1, 19, 19},
                                      {29, 1, 20, 20},
                                      {31, 2, 21, 26},
                                      {32, 2, 21, 22},
                                      {33, 2, 21, 21},
                                      {34, 2, 22, 22},
                                      {35, 2, 23, 24},
                                      {36, 2, 23, 23},
                                      {37, 2, 24, 24},
                                      {38, 2, 25, 26},
                                      {39, 2, 25, 25},
                                      {40, 2, 26, 26},
                                      {41, 2, 27, 28},
                                      {42, 2, 27, 28},
                                      {43, 2, 27, 27},
                                      {44, 2, 28, 28},
                                      {45, 2, 21, 28},
                                      {47, 3, 34, 34},
                                      {48, 3, 29, 34},
                                      {49, 3, 29, 31},
                                      {50, 3, 29, 29},
                                      {51, 3, 30, 30},
                                      {52, 3, 31, 31},
                                      {53, 3, 32, 34},
                                      {54, 3, 33, 33}};
    for (auto [codigo, relatorio, tabela, registros] :
         {std::tuple{"A33_", 6, &tabelaA33, 13}, std::tuple{"A34_", 7, &tabelaA34, 53}}) {
        SCOPED_TRACE(codigo);
        std::map<QString, QString> porCodigo;
        const QStringList l = ler(dir, codigo, 200)[QStringLiteral("1")];
        ASSERT_EQ(l.size(), registros);
        for (const QString& x : l)
            porCodigo[x.left(4)] = x;
        for (const Fixa& f : *tabela)
            for (int c = 1; c <= 3; ++c) {
                Currency esperado = soma(relatorio, f.grupo, f.de, f.ate, c);
                if (f.menosDe > 0)
                    esperado -= soma(relatorio, f.grupo, f.menosDe, f.menosAte, c);
                EXPECT_EQ(valorNaLinha(porCodigo[QStringLiteral("1 %1").arg(f.linha, 2)], 26 + 14 * c), esperado)
                    << f.linha << " " << c;
            }
    }
    const QStringList a34 = ler(dir, "A34_", 200)[QStringLiteral("1")];
    EXPECT_EQ(valorNaLinha(a34[44], 40), valorNaLinha(a34[28], 40) - valorNaLinha(a34[43], 40)); // 46 = 30 - 45

    // A35_: one record per waiver; A36_: the five rows on lines 1, 2, 3, 5 and 7;
    // A37_: the risks with a value.
    const QStringList a35 = ler(dir, "A35_", 218)[QStringLiteral("1")];
    const std::int64_t renuncias =
        BancoAno().value(QStringLiteral("select count(*) from TBLDO where RELATORIO = 8")).asInteger();
    ASSERT_GT(renuncias, 0);
    EXPECT_EQ(a35.size(), renuncias);
    for (std::size_t i = 0; i < std::size_t(a35.size()); ++i)
        EXPECT_EQ(valorNaLinha(a35[int(i)], 153), soma(8, 1, int(i) + 1, int(i) + 1, 1));
    const QStringList a36 = ler(dir, "A36_", 28)[QStringLiteral("1")];
    ASSERT_EQ(a36.size(), 10);
    int s = 1;
    for (int linha : {1, 2, 3, 5, 7}) {
        EXPECT_EQ(valorNaLinha(a36[linha - 1], 5), soma(9, 1, s, s, 1)) << linha;
        ++s;
    }
    const QStringList a37 = ler(dir, "A37_", 200)[QStringLiteral("1")];
    EXPECT_EQ(a37.size(), BancoAno()
                              .value(QStringLiteral("select count(*) from TBLDO where RELATORIO = 1 and VALOR01 <> 0"))
                              .asInteger());
    Currency riscos;
    for (const QString& x : a37)
        riscos += valorNaLinha(x, 53);
    EXPECT_EQ(riscos, soma(1, 1, -1000, 1000, 1));
}

TEST_F(SiaiAnoGerado, In2020OnlyTheComparedGoalsAreWrittenAsIn2019)
{
    ctx().AnoExercicio = QStringLiteral("2020");
    QTemporaryDir dir;
    ExecucaoSiai e(BancoAno(), ctx());
    const ResultadoGeracaoSiai r = gerarLdo(e, dir);
    ASSERT_TRUE(r.falha.isEmpty()) << r.falha.toStdString();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("A31_202003.TXT")});
    EXPECT_EQ(r.semGerador.size(), 8);

    // The same rows, period, unit, name and moment: the same bytes.
    const CaixaSiai* caixa = nullptr;
    for (const CaixaSiai& c : e.caixas())
        if (c.nome == QStringLiteral("CheckBox31"))
            caixa = &c;
    ASSERT_NE(caixa, nullptr);
    auto bytes = [&](int ano) {
        const QString f = dir.filePath(QStringLiteral("A31_%1.TXT").arg(ano));
        caixa->geradores.at(ano)(BancoAno(), e.valores(), f);
        QFile arquivo(f);
        EXPECT_TRUE(arquivo.open(QIODevice::ReadOnly));
        return arquivo.readAll();
    };
    const QByteArray de2019 = bytes(2019);
    EXPECT_FALSE(de2019.isEmpty());
    EXPECT_EQ(bytes(2020), de2019);
}

TEST_F(SiaiAnoGerado, In2018TheLdoAnnexesDifferFrom2019OnlyInTheFixedLines)
{
    ctx().AnoExercicio = QStringLiteral("2018");
    QTemporaryDir dir;
    ExecucaoSiai e(BancoAno(), ctx());
    ASSERT_TRUE(gerouOsNoveLdo(gerarLdo(e, dir), dir));

    // Each box's 2018 and 2019 generators over the same rows, unit and moment.
    auto bytes = [&](const CaixaSiai& caixa, int ano) {
        const QString f = dir.filePath(QStringLiteral("%1%2.TXT").arg(caixa.prefixo).arg(ano));
        caixa.geradores.at(ano)(BancoAno(), e.valores(), f);
        QFile arquivo(f);
        EXPECT_TRUE(arquivo.open(QIODevice::ReadOnly));
        return arquivo.readAll();
    };
    for (const CaixaSiai& c : e.caixas()) {
        if (!kCaixasLdo.contains(c.nome) || c.nome == QStringLiteral("CheckBox33") ||
            c.nome == QStringLiteral("CheckBox34"))
            continue;
        SCOPED_TRACE(c.nome.toStdString());
        const QByteArray de2018 = bytes(c, 2018);
        EXPECT_FALSE(de2018.isEmpty());
        EXPECT_EQ(de2018, bytes(c, 2019));
    }

    // A33_: the first seven rows by position; A34_: line 20 is sequences 12 and 13.
    const QStringList a33 = ler(dir, "A33_", 200)[QStringLiteral("1")];
    ASSERT_EQ(a33.size(), 12);
    ASSERT_GT(colunaLdoPorPosicao(6, 1).size(), 7u); // an eighth row that 2018 does not read
    for (int c = 1; c <= 3; ++c) {
        std::vector<Currency> r6 = colunaLdoPorPosicao(6, c);
        r6.resize(7);
        EXPECT_EQ(valorNaLinha(a33[0], 26 + 14 * c), r6[0] + r6[1]) << c;
        EXPECT_EQ(valorNaLinha(a33[1], 26 + 14 * c), r6[0] + r6[1]) << c;
        EXPECT_EQ(valorNaLinha(a33[4], 26 + 14 * c), r6[2] + r6[3] + r6[4] + r6[5] + r6[6]) << c;
        EXPECT_EQ(valorNaLinha(a33[4], 26 + 14 * c),
                  valorNaLinha(a33[5], 26 + 14 * c) + valorNaLinha(a33[9], 26 + 14 * c)); // 5 = 6 + 10
        EXPECT_EQ(valorNaLinha(a33[11], 26 + 14 * c), r6[6]) << c;
    }
    EXPECT_EQ(a33[11].left(4), QStringLiteral("1 13"));
    const QStringList a34 = ler(dir, "A34_", 200)[QStringLiteral("1")];
    ASSERT_EQ(a34.size(), 54);
    for (int c = 1; c <= 3; ++c) {
        EXPECT_EQ(valorNaLinha(a34[19], 26 + 14 * c), soma(7, 1, 12, 13, c)) << c;
        EXPECT_EQ(valorNaLinha(a34[20], 26 + 14 * c), soma(7, 1, 12, 12, c)) << c; // line 21
        EXPECT_EQ(valorNaLinha(a34[45], 26 + 14 * c),
                  valorNaLinha(a34[29], 26 + 14 * c) - valorNaLinha(a34[44], 26 + 14 * c)); // 46 = 30 - 45
    }
}

TEST_F(SiaiAnoGerado, TheWindowOf2019WritesTheLdoAnnexes)
{
    ctx().AnoExercicio = QStringLiteral("2019");
    ScriptedInteraction ui;
    QTemporaryDir dir;
    TFrmSiaiRN janela(BancoAno());
    janela.show();
    escolherPastaECodigoSiai(janela, ui, dir.path());
    for (const QString& caixa : kCaixasLdo)
        janela.caixa(caixa)->setChecked(true);
    janela.grab().save(QStringLiteral("/tmp/siai-janela-ldo.png"));
    ui.clear();
    QTest::mouseClick(janela.findChild<QPushButton*>(QStringLiteral("BitBtn3")), Qt::LeftButton);
    EXPECT_EQ(ui.messages(), (QStringList{kMsgSiaiAguarde, kMsgSiaiSucesso}));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 9);
    for (const QString& caixa : kCaixasLdo)
        EXPECT_FALSE(janela.caixa(caixa)->isChecked()) << caixa.toStdString();
}

} // namespace tavrin::test
