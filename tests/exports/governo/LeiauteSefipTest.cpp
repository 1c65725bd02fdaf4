// The SEFIP record tables and the text rules the SEFIP program reads, and
// the DIRF amount text and year table.
#include "exports/governo/GeradorDirf.h"
#include "exports/governo/LeiauteSefip.h"

#include <gtest/gtest.h>

namespace tavrin::test {

TEST(LeiauteSefip, EveryRecordTableIsContiguousAndEndsInTheMarkAt360)
{
    for (const RecordLayout* l : {&kSefipRegistro00, &kSefipRegistro10, &kSefipRegistro30, &kSefipRegistro90}) {
        EXPECT_EQ(conferirLayout(*l), QStringList()) << l->nome.toStdString();
        const CampoFixo* fim = l->campo(QStringLiteral("FimLinha"));
        ASSERT_TRUE(fim);
        EXPECT_EQ(fim->inicio, 360);
        const QString vazio = montarRegistro(*l, MapaValores{});
        EXPECT_EQ(vazio.size(), 360);
        EXPECT_TRUE(vazio.endsWith(u'*'));
    }
    EXPECT_EQ(montarRegistro(kSefipRegistro90, MapaValores{}),
              QStringLiteral("90") + QString(51, u'9') + QString(306, u' ') + u'*');
}

TEST(LeiauteSefip, TextsArePlainAsciiUpperCaseAndNamesOnlyLettersDigitsAndSingleBlanks)
{
    const struct {
        const char* entrada;
        const char* texto;
        const char* nome;
    } casos[] = {
        {"José", "JOSE", "JOSE"},
        {"Conceição  d'Ávila", "CONCEICAO  D'AVILA", "CONCEICAO D AVILA"},
        {"Rua 7 de Setembro, nº 12", "RUA 7 DE SETEMBRO, NO 12", "RUA 7 DE SETEMBRO NO 12"},
        {" ÇÃÕÜ-ñ ", " CAOU-N ", "CAOU N"},
        {"a€b", "A B", "A B"},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(textoSefip(QString::fromUtf8(c.entrada)), QString::fromUtf8(c.texto)) << c.entrada;
        EXPECT_EQ(nomeSefip(QString::fromUtf8(c.entrada)), QString::fromUtf8(c.nome)) << c.entrada;
    }
}

TEST(LeiauteDirf, MonthValuesAreWholeCentsOfAtLeastThreeDigitsHalvesAwayFromZero)
{
    // A negative amount has its "-" first, before the zeros.
    const struct {
        std::int64_t decimosMilesimos;
        const char* texto;
    } casos[] = {{0, "000"},     {5000, "050"},  {12345600, "123456"}, {50, "001"}, {49, "000"},
                 {10000, "100"}, {-500, "-005"}, {-5000, "-050"},      {-49, "000"}};
    for (const auto& c : casos)
        EXPECT_EQ(valorDirf(Currency::fromRaw(c.decimosMilesimos)), QString::fromLatin1(c.texto)) << c.texto;
}

TEST(LeiauteDirf, OneLayoutPerCalendarYearFrom2017To2021)
{
    EXPECT_FALSE(edicaoDirf(2016));
    EXPECT_FALSE(edicaoDirf(2022));
    ASSERT_TRUE(edicaoDirf(2017));
    EXPECT_EQ(edicaoDirf(2017)->identificador, u"Q84FV63");
    EXPECT_FALSE(edicaoDirf(2017)->ridac);
    EXPECT_FALSE(edicaoDirf(2017)->juridicas);
    EXPECT_EQ(edicaoDirf(2021)->identificador, u"XJFSFHB");
    EXPECT_TRUE(edicaoDirf(2021)->ridac && edicaoDirf(2021)->juridicas);
}

} // namespace tavrin::test
