// The SIAI text annexes without a database: the amount formatters, the
// frame of every 2020 annex (header and trailer lengths as the court's table
// gives them) and the files of annexes 03 and 07 over hand-made report
// rows, read back through layouts typed here from the court's tables.
#include "LeituraSiai.h"
#include "exports/siai/Anexos03e07_2020.h"
#include "exports/siai/FormatacaoSiai.h"
#include "exports/siai/MolduraSiai.h"

#include <QDir>
#include <QLocale>
#include <QTemporaryDir>
#include <clocale>
#include <gtest/gtest.h>

namespace tavrin::test {

namespace {

Currency centavos(std::int64_t c)
{
    return Currency::fromCents(c);
}

ValoresSiai valoresTeste()
{
    ValoresSiai v = valoresSiaiTeste();
    v.tipoArquivo = QStringLiteral("R");
    return v;
}

// Report 206 as its builder leaves it: lines 01.00 to 01.07, amounts from the line's number.
std::vector<LinhaRelatorioSiai> linhas206()
{
    std::vector<LinhaRelatorioSiai> ls;
    for (int i = 0; i <= 7; ++i) {
        LinhaRelatorioSiai l;
        l.referencia1 = QStringLiteral("01.0%1").arg(i);
        l.tipo = QStringLiteral("0001");
        l.desc1 = QStringLiteral("LINHA %1 ").arg(i) + QString(60, u'X');
        for (int k = 0; k < 12; ++k)
            l.valor[std::size_t(k)] = centavos((i + 1) * 100000 + (k + 1) * 100);
        ls.push_back(l);
    }
    ls[2].valor[9] = centavos(-1000); // a cancelled amount reversed: signed
    return ls;
}

} // namespace

TEST(SiaiFormatacao, FourteenCharactersHalfAwayFromZeroWhateverTheLocale)
{
    struct Caso {
        std::int64_t raw;                // ten-thousandths
        const char *assinado, *absoluto; // nullptr: does not fit
    };
    const Caso casos[] = {
        {-100, "-0000000000001", "00000000000001"},
        {12345000, "00000000123450", "00000000123450"},
        {-12345000, "-0000000123450", "00000000123450"},
        {0, "00000000000000", "00000000000000"},
        {50, "00000000000001", "00000000000001"},  // 0,005
        {-50, "-0000000000001", "00000000000001"}, // -0,005
        {9999999999999900, "99999999999999", "99999999999999"},
        {10000000000000000, nullptr, nullptr},
        {-999999999999900, "-9999999999999", "09999999999999"},
        {-1000000000000000, nullptr, "10000000000000"}, // -100 billion: one digit too many for the sign
    };
    const auto conferir = [&](const char* ambiente) {
        for (const Caso& c : casos) {
            const Currency v = Currency::fromRaw(c.raw);
            if (c.assinado) {
                EXPECT_EQ(FormatarValorSIAI_2020(v), QString::fromLatin1(c.assinado)) << ambiente << " " << c.raw;
                EXPECT_EQ(FormatarValorSIAI_2019(v), QString::fromLatin1(c.assinado)) << ambiente << " " << c.raw;
            } else
                EXPECT_THROW(FormatarValorSIAI_2020(v), FalhaArquivo) << ambiente << " " << c.raw;
            if (c.absoluto)
                EXPECT_EQ(FormatarValorAbsolutoSIAI_2020(v), QString::fromLatin1(c.absoluto)) << ambiente;
            else
                EXPECT_THROW(FormatarValorAbsolutoSIAI_2020(v), FalhaArquivo) << ambiente;
        }
    };
    const QLocale antes;
    std::setlocale(LC_ALL, "C");
    QLocale::setDefault(QLocale::c());
    conferir("C");
    // The XML files write "." as their separator; a process that switched to
    // it (or to a locale without the comma) writes the same amounts.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    conferir("en_US");
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    conferir("pt_BR");
    QLocale::setDefault(antes);
}

TEST(SiaiMoldura, EveryFrameHasTheCourtsLengthsAndEveryLayoutIsContiguous)
{
    struct Linha {
        const char* anexo;
        int cabecalho, trailer;
    };
    // Header and trailer lengths of the court's filler table.
    const Linha tabela[] = {{"A1D_", 419, 419}, {"A1R_", 419, 419}, {"A03_", 160, 160}, {"A07_", 418, 418},
                            {"A04_", 418, 418}, {"A06_", 418, 418}, {"A08_", 160, 160}, {"A10_", 160, 160},
                            {"A11_", 169, 169}, {"A12_", 179, 179}, {"A15_", 219, 219}, {"A19_", 160, 391},
                            {"A31_", 160, 160}};
    ASSERT_EQ(moldurasSiai2020().size(), std::size(tabela));
    for (const Linha& l : tabela) {
        const MolduraAnexoSiai& m = molduraSiai2020(QString::fromLatin1(l.anexo));
        const RecordLayout c = layoutCabecalhoSiai(m), t = layoutTrailerSiai(m);
        EXPECT_EQ(c.comprimento, l.cabecalho) << l.anexo;
        EXPECT_EQ(t.comprimento, l.trailer) << l.anexo;
        for (const RecordLayout* layout : {&c, &t})
            EXPECT_TRUE(conferirLayout(*layout).isEmpty()) << conferirLayout(*layout).join(u'\n').toStdString();
    }
    for (const RecordLayout* layout : {&kRegistroA03_2020, &kRegistroA07_2020})
        EXPECT_TRUE(conferirLayout(*layout).isEmpty()) << conferirLayout(*layout).join(u'\n').toStdString();

    // A12_ begins "0 A12_"; A06_ ends with the two-digit type "10".
    const ValoresSiai v = valoresTeste();
    const QString a12 = montarRegistro(
        layoutCabecalhoSiai(molduraSiai2020(QStringLiteral("A12_"))),
        MapaValores{{QStringLiteral("PERIODO"), v.periodo()}, {QStringLiteral("SEQUENCIA"), std::int64_t(1)}});
    EXPECT_TRUE(a12.startsWith(QStringLiteral("0 A12_202003202003"))) << a12.toStdString();
    EXPECT_TRUE(montarRegistro(layoutTrailerSiai(molduraSiai2020(QStringLiteral("A06_"))),
                               MapaValores{{QStringLiteral("SEQUENCIA"), std::int64_t(9)}})
                    .startsWith(QStringLiteral("10 ")));
}

TEST(SiaiAnexos, Annex03WritesThirteenRecordsPerLineNumberedOnToTheTrailer)
{
    QTemporaryDir dir;
    const ValoresSiai v = valoresTeste();
    std::vector<LinhaRelatorioSiai> linhas;
    for (int i = 1; i <= 28; ++i) {
        LinhaRelatorioSiai l;
        l.tipo = i == 3 ? QStringLiteral("1104") : QString::number(i);
        for (int k = 0; k < 12; ++k)
            l.valor[std::size_t(k)] = centavos((i % 2 ? -1 : 1) * (i * 10000 + k)); // deductions negative
        l.total02 = centavos(-i * 777);
        linhas.push_back(l);
    }
    std::array<QString, 12> meses;
    for (int k = 0; k < 12; ++k)
        meses[std::size_t(k)] =
            QStringLiteral("%1%2").arg((k + 6) % 12 + 1, 2, 10, QLatin1Char('0')).arg(k < 6 ? 2019 : 2020);
    const QString caminho = arquivoAnexoSiai(dir.path(), QStringLiteral("A03_"), v.periodo());
    EXPECT_TRUE(caminho.endsWith(QStringLiteral("/A03_202003.TXT")));
    escreverAnexo03_2020(caminho, v, linhas, meses);

    const QStringList ls = linhasArquivo(caminho);
    ASSERT_EQ(ls.size(), 366);
    const RecordLayout cabecalho = leituraCabecalho(10), trailer = leituraTrailer(149);
    const RegistroLido c = lerRegistro(cabecalho, ls.front());
    EXPECT_EQ(c.texto(QStringLiteral("Tipo")) + c.texto(QStringLiteral("Anexo")), QStringLiteral("0A03_"));
    EXPECT_EQ(c.numero(QStringLiteral("Periodo1")), 202003);
    EXPECT_EQ(c.numero(QStringLiteral("Periodo2")), 202003);
    EXPECT_EQ(c.texto(QStringLiteral("TipoArquivo")), QStringLiteral("R"));
    EXPECT_EQ(c.data(QStringLiteral("Data")), QDate(2020, 7, 3));
    EXPECT_EQ(c.texto(QStringLiteral("Hora")), QStringLiteral("14:05:09"));
    EXPECT_EQ(c.texto(QStringLiteral("Unidade")), QStringLiteral("P038"));
    EXPECT_EQ(c.bruto(QStringLiteral("Entidade")), v.nomeEntidade.leftJustified(100));
    EXPECT_TRUE(ls.front().endsWith(QStringLiteral("          0000000001")));

    for (int r = 1; r <= 364; ++r) {
        const RegistroLido d = lerRegistro(kLeituraA03, ls[r]);
        const LinhaRelatorioSiai& l = linhas[std::size_t((r - 1) / 13)];
        const int k = (r - 1) % 13;
        EXPECT_EQ(d.bruto(QStringLiteral("Tipo")), QStringLiteral("1 "));
        EXPECT_EQ(d.texto(QStringLiteral("Linha")), l.tipo);
        EXPECT_EQ(d.bruto(QStringLiteral("Mes")), k < 12 ? meses[std::size_t(k)] : QStringLiteral("PA03  "));
        EXPECT_EQ(d.valor(QStringLiteral("Valor")), k < 12 ? l.valor[std::size_t(k)].abs() : l.total02.abs()) << r;
        EXPECT_EQ(d.numero(QStringLiteral("Sequencia")), r + 1);
        EXPECT_TRUE(d.bruto(QStringLiteral("Brancos1")).trimmed().isEmpty());
        EXPECT_TRUE(d.bruto(QStringLiteral("Brancos2")).trimmed().isEmpty());
    }
    const RegistroLido t = lerRegistro(trailer, ls.back());
    EXPECT_EQ(t.texto(QStringLiteral("Tipo")), QStringLiteral("9"));
    EXPECT_EQ(t.numero(QStringLiteral("Sequencia")), 366);
}

TEST(SiaiAnexos, Annex07WritesThePowersAndTheTotalWithCancelledBeforePaid)
{
    QTemporaryDir dir;
    const ValoresSiai v = valoresTeste();
    const std::vector<LinhaRelatorioSiai> linhas = linhas206();
    const QString caminho = arquivoAnexoSiai(dir.path(), QStringLiteral("A07_"), v.periodo());
    escreverAnexo07_2020(caminho, v, linhas);

    const QStringList ls = linhasArquivo(caminho);
    ASSERT_EQ(ls.size(), 8);
    const RecordLayout cabecalho = leituraCabecalho(268);
    EXPECT_EQ(lerRegistro(cabecalho, ls.front()).numero(QStringLiteral("Sequencia")), 1);
    const RecordLayout l07 = leituraA07();
    const int linhasEscritas[] = {1, 2, 3, 4, 5, 7}; // never 01.00 nor 01.06
    for (int r = 1; r <= 6; ++r) {
        const RegistroLido d = lerRegistro(l07, ls[r]);
        const LinhaRelatorioSiai& l = linhas[std::size_t(linhasEscritas[r - 1])];
        EXPECT_EQ(d.bruto(QStringLiteral("Tipo")), QStringLiteral("1 "));
        EXPECT_EQ(d.numero(QStringLiteral("Ordem")), r + 1);
        EXPECT_EQ(d.numero(QStringLiteral("Numero")), r + 1);
        EXPECT_EQ(d.bruto(QStringLiteral("Descricao")), l.desc1.left(50));
        for (int c : kColunasA07)
            EXPECT_EQ(d.valor(QStringLiteral("V%1").arg(c)), l.valor[std::size_t(c - 1)]) << r << " " << c;
        EXPECT_EQ(d.valor(QStringLiteral("Total")), l.valor[4] + l.valor[10]);
        EXPECT_EQ(d.numero(QStringLiteral("Sequencia")), r + 1);
    }
    // The legislative's cancelled not-processed amount, -10,00, keeps its sign.
    EXPECT_EQ(ls[2].mid(180, 14), QStringLiteral("-0000000001000"));
    EXPECT_EQ(ls.back(), QStringLiteral("9") + QString(407, u' ') + QStringLiteral("0000000008"));
}

TEST(SiaiAnexos, AValueThatDoesNotFitOrAWrongUnitCodeLeavesNoFile)
{
    QTemporaryDir dir;
    ValoresSiai v = valoresTeste();
    std::vector<LinhaRelatorioSiai> linhas(1);
    linhas[0].tipo = QStringLiteral("1");
    linhas[0].valor[1] = centavos(100000000000000); // one trillion, in the third record
    const QString caminho = arquivoAnexoSiai(dir.path(), QStringLiteral("A03_"), v.periodo());
    try {
        escreverAnexo03_2020(caminho, v, linhas, {});
        ADD_FAILURE() << "one trillion should not fit";
    } catch (const FalhaArquivo& f) {
        for (const char* parte : {"A03_", "Valor", "registro 3"})
            EXPECT_TRUE(f.motivo().contains(QString::fromLatin1(parte))) << f.motivo().toStdString();
    }
    // A line code wider than its four positions is refused, not cut.
    linhas[0].valor[1] = Currency();
    linhas[0].tipo = QStringLiteral("11045");
    EXPECT_THROW(escreverAnexo03_2020(caminho, v, linhas, {}), FalhaArquivo);
    v.codigoUnidade = QStringLiteral("012345");
    try {
        escreverAnexo07_2020(arquivoAnexoSiai(dir.path(), QStringLiteral("A07_"), v.periodo()), v, linhas206());
        ADD_FAILURE() << "a six-character unit code should be refused";
    } catch (const FalhaArquivo& f) {
        EXPECT_TRUE(f.motivo().contains(QStringLiteral("Código TCE/RN"))) << f.motivo().toStdString();
    }
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

} // namespace tavrin::test
