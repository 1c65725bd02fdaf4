// SIAI 2020 annexes 04, 06, 11 and 12 over report rows in their builders'
// shapes, without a database: the record of each line read back at the
// positions of the court's tables, and the lines the tables do not know.
#include "LeituraSiai.h"
#include "exports/siai/AnexosFiscais_2020.h"
#include "exports/siai/MolduraSiai.h"
#include "fiscal/anexos/AnexoVIII_MDE.h"

#include <QDir>
#include <QSet>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tavrin::test {

namespace {

ValoresSiai valoresFiscais()
{
    return valoresSiaiTeste();
}

// A row whose VALORk is line * 100 + k centavos (negative when `sinal` is -1).
LinhaRelatorioSiai linha(const QString& sit, const char* tipo, int sinal = 1)
{
    LinhaRelatorioSiai l;
    l.sit = sit;
    l.tipo = QString::fromLatin1(tipo);
    for (int k = 0; k < 12; ++k)
        l.valor[std::size_t(k)] = Currency::fromCents(sinal * (sit.toInt() * 100 + k + 1));
    return l;
}

QString valor(int centavos)
{
    return centavos < 0 ? QStringLiteral("-%1").arg(-centavos, 13, 10, QLatin1Char('0'))
                        : QStringLiteral("%1").arg(centavos, 14, 10, QLatin1Char('0'));
}

// The amounts of columns `colunas` of line `sit`'s row, in order.
QString valores(int sit, std::initializer_list<int> colunas, int sinal = 1)
{
    QString s;
    for (int k : colunas)
        s += valor(sinal * (sit * 100 + k));
    return s;
}

QString seq(int n)
{
    return QStringLiteral("%1").arg(n, 10, 10, QLatin1Char('0'));
}

} // namespace

TEST(SiaiAnexosFiscais, Annex04TakesTheGroupAndPlanOfEachLineFromItsNumber)
{
    // Every record of the three annexes is contiguous and of its length.
    std::vector<const RecordLayout*> layouts;
    for (const EdicaoRREO e : {EdicaoRREO::E2018, EdicaoRREO::E2019, EdicaoRREO::E2020})
        for (const auto* faixas : {&faixasAnexo04(e), &faixasAnexo06(e)})
            for (const FaixaLinhasSiai& f : *faixas)
                layouts.push_back(&f.layout);
    for (const BlocoAnexo12& b : blocosAnexo12_2020())
        layouts.push_back(&b.layout);
    for (const RecordLayout* layout : layouts)
        EXPECT_TRUE(conferirLayout(*layout).isEmpty()) << conferirLayout(*layout).join(u'\n').toStdString();

    QTemporaryDir dir;
    const QString arq = dir.filePath(QStringLiteral("A04_202003.TXT"));
    // Lines 1 to 40 of the first plan: 40 records between header and trailer.
    std::vector<LinhaRelatorioSiai> quarenta;
    for (int i = 1; i <= 40; ++i)
        quarenta.push_back(linha(QString::number(i), "0001"));
    escreverAnexo04(arq, valoresFiscais(), quarenta, EdicaoRREO::E2020);
    QStringList l = linhasArquivo(arq);
    ASSERT_EQ(l.size(), 42);
    EXPECT_EQ(l.back(), QStringLiteral("9") + QString(407, u' ') + seq(42));

    struct Caso {
        int sit;
        const char* tipo;
        QString inicio; // the record up to its amounts (position 11)
        std::initializer_list<int> colunas;
    };
    const Caso casos[] = {
        {34, "0001", QStringLiteral("1 1 34     "), {2, 4, 6, 8}},
        {35, "0001", QStringLiteral("2 1 35     "), {1, 2, 3, 4, 5, 6, 7, 8}},
        {53, "0001", QStringLiteral("3 53       "), {8}},
        {57, "0001", QStringLiteral("4 157      "), {8}},
        {60, "0001", QStringLiteral("5 60       "), {4, 8}},
        {133, "0008", QStringLiteral("1 2 133    "), {2, 4, 6, 8}},
        {150, "0008", QStringLiteral("2 2 150    "), {1, 2, 3, 4, 5, 6, 7, 8}},
        {152, "0008", QStringLiteral("4 2152     "), {8}},
        {154, "0008", QStringLiteral("6 154      "), {2, 4, 6, 8}},
        {157, "0008", QStringLiteral("7 157      "), {1, 2, 3, 4, 5, 6, 7, 8}},
        {158, "0008", QStringLiteral("7 158      "), {1, 2, 3, 4, 5, 6}},
    };
    std::vector<LinhaRelatorioSiai> linhas;
    for (const Caso& c : casos)
        linhas.push_back(linha(QString::number(c.sit), c.tipo));
    // The administration result, printed under line XI's number 150 after
    // line 157, is the court's line 158.
    linhas.back().sit = QStringLiteral("150");
    linhas.back().referencia1 = QStringLiteral("XVI");
    for (int k = 0; k < 12; ++k)
        linhas.back().valor[std::size_t(k)] = Currency::fromCents(158 * 100 + k + 1);
    escreverAnexo04(arq, valoresFiscais(), linhas, EdicaoRREO::E2020);
    l = linhasArquivo(arq);
    ASSERT_EQ(l.size(), int(std::size(casos)) + 2);
    for (std::size_t i = 0; i < std::size(casos); ++i) {
        const Caso& c = casos[i];
        const QString corpo = c.inicio + valores(c.sit, c.colunas);
        // Line 158 keeps the blanks of the eight-amount records: 390 characters, not 418.
        const int comprimento = c.sit == 158 ? 390 : 418;
        EXPECT_EQ(l[int(i) + 1], corpo + QString(comprimento - 10 - corpo.size(), u' ') + seq(int(i) + 2)) << c.sit;
    }

    // A line outside both plans, a line twice or out of order: the run
    // stops naming it and leaves no file.
    const std::vector<std::vector<LinhaRelatorioSiai>> recusadas{
        {linha(QStringLiteral("60"), "0001"), linha(QStringLiteral("61"), "0001")},
        {linha(QStringLiteral("100"), "0008")},
        {linha(QStringLiteral("12"), "0001"), linha(QStringLiteral("12"), "0001")},
        {linha(QStringLiteral("13"), "0001"), linha(QStringLiteral("12"), "0001")},
    };
    QFile::remove(arq);
    for (const auto& r : recusadas) {
        try {
            escreverAnexo04(arq, valoresFiscais(), r, EdicaoRREO::E2020);
            ADD_FAILURE() << "aceitou a linha " << r.back().sit.toStdString();
        } catch (const FalhaArquivo& f) {
            EXPECT_TRUE(f.motivo().contains(r.back().sit)) << f.motivo().toStdString();
        }
        EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }
}

TEST(SiaiAnexosFiscais, Annex06TypesEachNumberedLineAndPassesOverTitles)
{
    QTemporaryDir dir;
    const QString arq = dir.filePath(QStringLiteral("A06_202003.TXT"));
    std::vector<LinhaRelatorioSiai> linhas{linha({}, "0001"),
                                           linha(QStringLiteral("5"), "0001"),
                                           linha(QStringLiteral("50"), "0001"),
                                           linha({}, "0001"),
                                           linha(QStringLiteral("64"), "0001", -1),
                                           linha(QStringLiteral("70"), "0001"),
                                           linha(QStringLiteral("89"), "0001")};
    escreverAnexo06(arq, valoresFiscais(), linhas, EdicaoRREO::E2020);
    const QStringList l = linhasArquivo(arq);
    ASSERT_EQ(l.size(), 7);
    const QString esperados[] = {
        QStringLiteral("015 ") + valores(5, {1, 7}),
        QStringLiteral("0250") + valores(50, {1}) + QString(35, u'0') + valores(50, {2, 3, 4, 5, 6, 7}),
        QStringLiteral("0364") + valores(64, {7}, -1),
        QStringLiteral("0670") + valores(70, {4, 7}),
        QStringLiteral("0889") + valores(89, {7}),
    };
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(l[i + 1], esperados[i] + QString(408 - esperados[i].size(), u' ') + seq(i + 2)) << i;
    EXPECT_EQ(l[2].mid(18, 35), QString(35, u'0'));
    EXPECT_EQ(l.back(), QStringLiteral("10") + QString(406, u' ') + seq(7));

    EXPECT_THROW(escreverAnexo06(arq, valoresFiscais(), {linha(QStringLiteral("90"), "0001")}, EdicaoRREO::E2020),
                 FalhaArquivo);
}

TEST(SiaiAnexosFiscais, Annex12WritesTheNineBlocksInTypeOrderWithSignsKept)
{
    QTemporaryDir dir;
    const QString arq = dir.filePath(QStringLiteral("A12_202003.TXT"));
    std::vector<std::vector<LinhaRelatorioSiai>> porTipo(9);
    porTipo[0] = {linha(QStringLiteral("7"), "0001", -1), linha(QStringLiteral("100"), "0001")};
    // No type 2 rows: the sequence runs on into type 3.
    porTipo[2] = {linha(QStringLiteral("48"), "0003"), linha(QStringLiteral("49"), "0003"),
                  linha(QStringLiteral("50"), "0003")};
    porTipo[4] = {linha(QStringLiteral("62"), "0005"), linha(QStringLiteral("63"), "0005")};
    porTipo[8] = {linha(QStringLiteral("80"), "0009")};
    escreverAnexo12_2020(arq, valoresFiscais(), porTipo);
    const QStringList l = linhasArquivo(arq);
    ASSERT_EQ(l.size(), 10);
    EXPECT_EQ(l[0].size(), 179);
    EXPECT_TRUE(l[0].startsWith(QStringLiteral("0 A12_202003202003O03/07/202014:05:09P038PREFEITURA")));
    const QString zero = valor(0);
    const QString esperados[] = {
        QStringLiteral("1  7        ") + valores(7, {3, 5, 8}, -1),
        QStringLiteral("1  100      ") + valores(100, {3, 5, 8}),
        QStringLiteral("3  48       ") + valores(48, {6, 8, 10}) + zero,
        QStringLiteral("3  49       ") + valores(49, {6, 8, 10, 10}),
        QStringLiteral("3  50       ") + valores(50, {6, 8, 10, 10}),
        QStringLiteral("5  62 ") + valores(62, {1, 2, 3, 4, 5, 6, 7, 8, 9}) + zero,
        QStringLiteral("5  63 ") + valores(63, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}),
        QStringLiteral("9  80       ") + valores(80, {2, 3, 4, 6, 8, 10}),
    };
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(l[i + 1], esperados[i] + QString(169 - esperados[i].size(), u' ') + seq(i + 2)) << i;
    EXPECT_EQ(l.back(), QStringLiteral("99") + QString(167, u' ') + seq(10));
}

TEST(SiaiAnexosFiscais, Annex12Before2020WritesTheLinesThenTheTablesByExercise)
{
    QTemporaryDir dir;
    const QString arq = dir.filePath(QStringLiteral("A12_201903.TXT"));
    // In the builder's order, a table row among the lines.
    const std::vector<LinhaRelatorioSiai> linhas{
        linha(QStringLiteral("7"), "0001", -1), linha(QStringLiteral("1"), "0007"), linha(QStringLiteral("20"), "0003"),
        linha(QStringLiteral("45"), "0005"),    linha(QStringLiteral("2"), "0008"), linha(QStringLiteral("3"), "0009"),
    };
    escreverAnexo12_2019(arq, valoresFiscais(), linhas);
    const QStringList l = linhasArquivo(arq);
    ASSERT_EQ(l.size(), 8);
    EXPECT_EQ(l[0].size(), 160);
    EXPECT_TRUE(l[0].startsWith(QStringLiteral("0A12_"))) << l[0].toStdString();
    const QString zero = valor(0);
    const QString esperados[] = {
        QStringLiteral("1 7        ") + valores(7, {1, 2, 3, 7, 4}, -1) + zero + zero,
        QStringLiteral("1 20       ") + valores(20, {1, 2, 3, 7, 4, 5, 6}),
        QStringLiteral("1 45       ") + valores(45, {1}) + zero + zero + zero + zero + zero + zero,
        QStringLiteral("2 1        ") + valores(1, {1, 2, 3, 4, 5}),
        QStringLiteral("3 2        ") + valores(2, {1, 2, 3}),
        QStringLiteral("4 3        ") + valores(3, {1, 2, 3}),
    };
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(l[i + 1], esperados[i] + QString(150 - esperados[i].size(), u' ') + seq(i + 2)) << i;
    EXPECT_EQ(l.back(), QStringLiteral("9") + QString(149, u' ') + seq(8));
}

// The builder's rows of an edition in its order, VALORk = SEQUENCIA * 1000 + k
// centavos, negative on even SEQUENCIA.
std::vector<LinhaRelatorioSiai> linhasEducacao(EdicaoRREO e)
{
    std::vector<LinhaRelatorioSiai> linhas;
    int sequencia = 0;
    for (const LinhaEdicaoAnexoVIII& x : edicaoAnexoVIII(e).linhas) {
        ++sequencia;
        LinhaRelatorioSiai l;
        l.tipo = x.tipo;
        l.referencia1 = x.referencia1;
        l.sit = x.sit;
        for (int k = 0; k < 12; ++k)
            l.valor[std::size_t(k)] = Currency::fromCents((sequencia % 2 ? 1 : -1) * (sequencia * 1000 + k + 1));
        linhas.push_back(l);
    }
    return linhas;
}

TEST(SiaiAnexosFiscais, Annex11WalksTheEducationRowsAsTheCourtsLineTable)
{
    // The file is the one the court's line walk gives over the rows in
    // REFERENCIA1 order, read at the court's positions: 2020 by its line
    // table, 2018 walked over its three ITR rows as well.
    struct Caso {
        EdicaoRREO edicao;
        std::size_t linhas, registros;
    };
    QTemporaryDir dir;
    const QString arq = dir.filePath(QStringLiteral("A11_202003.TXT"));
    for (const Caso& c : {Caso{EdicaoRREO::E2020, 117, 103}, Caso{EdicaoRREO::E2018, 118, 101}}) {
        SCOPED_TRACE(int(c.linhas));
        const std::vector<LinhaRelatorioSiai> linhas = linhasEducacao(c.edicao);
        ASSERT_EQ(linhas.size(), c.linhas);
        escreverAnexo11(arq, valoresFiscais(), linhas, c.edicao);
        const std::vector<std::array<Currency, 10>> esperado = caminhoTribunalA11(linhas);
        ASSERT_EQ(esperado.size(), c.registros);
        const QStringList l = linhasArquivo(arq);
        ASSERT_EQ(l.size(), int(c.registros) + 2);
        const RegistroLido cab = lerRegistro(leituraCabecalho(19), l.front());
        EXPECT_EQ(cab.bruto(QStringLiteral("Anexo")), QStringLiteral("A11_"));
        EXPECT_EQ(cab.bruto(QStringLiteral("Unidade")), QStringLiteral("P038"));
        EXPECT_EQ(l.back(), QStringLiteral("9") + QString(158, u' ') + seq(l.size()));
        const RecordLayout l11 = leituraA11();
        for (int i = 1; i + 1 < l.size(); ++i) {
            EXPECT_EQ(l[i].size(), 169);
            const RegistroLido d = lerRegistro(l11, l[i]);
            EXPECT_EQ(d.bruto(QStringLiteral("Tipo")), QStringLiteral("1 "));
            EXPECT_EQ(d.bruto(QStringLiteral("Linha")), QStringLiteral("%1").arg(i, 3));
            EXPECT_EQ(d.bruto(QStringLiteral("B1")) + d.bruto(QStringLiteral("B2")), QString(14, u' '));
            EXPECT_EQ(d.numero(QStringLiteral("Seq")), i + 1);
            for (int k = 1; k <= 10; ++k)
                EXPECT_EQ(d.valor(QStringLiteral("S%1").arg(k)), esperado[std::size_t(i - 1)][std::size_t(k - 1)])
                    << "linha " << i << " valor " << k;
        }
        // Lines 18 and 19 are zero lines; the amounts carry no sign.
        EXPECT_EQ(l[18].mid(11, 140), QString(140, u'0'));
        EXPECT_EQ(l[19].mid(11, 140), QString(140, u'0'));
        EXPECT_FALSE(l.join(QString()).contains(u'-'));
    }
    const std::vector<LinhaRelatorioSiai> linhas = linhasEducacao(EdicaoRREO::E2020);

    // A row the walk needs and the builder did not write stops the run
    // naming the file line, with no file.
    QFile::remove(arq);
    std::vector<LinhaRelatorioSiai> sem = linhas;
    std::erase_if(sem, [](const LinhaRelatorioSiai& r) { return r.referencia1 == u"16.1"; });
    try {
        escreverAnexo11(arq, valoresFiscais(), sem, EdicaoRREO::E2020);
        ADD_FAILURE() << "escreveu sem a linha 16.1";
    } catch (const FalhaArquivo& f) {
        EXPECT_TRUE(f.motivo().contains(QStringLiteral("linha 22 do arquivo"))) << f.motivo().toStdString();
        EXPECT_TRUE(f.motivo().contains(QStringLiteral("16.1"))) << f.motivo().toStdString();
    }
    EXPECT_FALSE(QFile::exists(arq));

    // The 2019 and 2020 line table reads rows their builders write.
    for (const EdicaoRREO e : {EdicaoRREO::E2019, EdicaoRREO::E2020}) {
        QSet<QString> refs;
        for (const LinhaEdicaoAnexoVIII& x : edicaoAnexoVIII(e).linhas)
            refs.insert(x.referencia1);
        for (const LinhaArquivoA11& f : linhasAnexo11(e))
            for (const char* ref : f.referencias)
                EXPECT_TRUE(refs.contains(QString::fromLatin1(ref))) << ref << " linha " << f.linha;
    }

    // No rows: the header and the trailer.
    escreverAnexo11(arq, valoresFiscais(), {}, EdicaoRREO::E2020);
    const QStringList vazio = linhasArquivo(arq);
    ASSERT_EQ(vazio.size(), 2);
    EXPECT_EQ(vazio[1], QStringLiteral("9") + QString(158, u' ') + seq(2));
}

} // namespace tavrin::test
