// The growth of the PPA's four yearly values while a row is entered or
// altered, and the kind-of-entry rule of deduction codes.
#include "planning/ProjecaoPPA.h"
#include "planning/ReceitasLOA.h"
#include "planning/ReceitasPPA.h"

#include "BancoTeste.h"
#include "ImprimirQt.h"
#include "ScriptedInteraction.h"

#include <gtest/gtest.h>

namespace tavrin::test {

namespace {

ValoresPPA linha(const char* lei, std::array<const char*, 4> ind, std::array<const char*, 4> vl)
{
    ValoresPPA v;
    v.leiAtual = dinheiro(QString::fromLatin1(lei));
    for (int i = 0; i < 4; ++i) {
        v.indice[i] = dinheiro(QString::fromLatin1(ind[i]));
        v.valor[i] = dinheiro(QString::fromLatin1(vl[i]));
    }
    return v;
}

std::array<Currency, 4> anos(const char* a, const char* b, const char* c, const char* d)
{
    return {dinheiro(QString::fromLatin1(a)), dinheiro(QString::fromLatin1(b)), dinheiro(QString::fromLatin1(c)),
            dinheiro(QString::fromLatin1(d))};
}

} // namespace

TEST(ProjecaoPPA, GrowthIsExactToTheCent)
{
    EXPECT_EQ(crescerPPA(dinheiro("1000.00"), dinheiro("5")), dinheiro("1050.00"));
    EXPECT_EQ(crescerPPA(dinheiro("1050.00"), dinheiro("10")), dinheiro("1155.00"));
    // 333,33 × 1,5 % = 4,99995: four places first, then the cent.
    EXPECT_EQ(crescerPPA(dinheiro("333.33"), dinheiro("1.5")), dinheiro("338.33"));
    EXPECT_EQ(crescerPPA(dinheiro("100.01"), dinheiro("2.5")), dinheiro("102.51")); // 102,51025
    EXPECT_EQ(crescerPPA(dinheiro("0.10"), dinheiro("5")), dinheiro("0.11"));       // 0,105 rounds up
}

TEST(ProjecaoPPA, InsertModeYearTwoIndexRecomputesYearsTwoToFour)
{
    EdicaoPPA e(EdicaoPPA::Modo::Inclusao, {});
    e.valores().leiAtual = dinheiro("1000.00");
    e.sairLeiAtual();
    EXPECT_EQ(e.valores().valor, anos("1000.00", "1000.00", "1000.00", "1000.00"));
    e.valores().indice[1] = dinheiro("10");
    e.sairIndice(2);
    EXPECT_EQ(e.valores().valor, anos("1000.00", "1100.00", "1100.00", "1100.00"));
}

TEST(ProjecaoPPA, AlterModeRecomputesOnlyTheYearLeftAndCarriesForwardWhenTabbingOn)
{
    EdicaoPPA e(EdicaoPPA::Modo::Alteracao,
                linha("1000.00", {"0", "0", "5", "0"}, {"1000.00", "1000.00", "1050.00", "1050.00"}));
    e.valores().indice[1] = dinheiro("10");
    e.sairIndice(2);
    EXPECT_EQ(e.valores().valor, anos("1000.00", "1100.00", "1050.00", "1050.00"));
    // Tabbing on: year 3 sees its base changed, then year 4 its own.
    e.sairIndice(3);
    e.sairIndice(4);
    EXPECT_EQ(e.valores().valor, anos("1000.00", "1100.00", "1155.00", "1155.00"));
}

TEST(ProjecaoPPA, AlterModeLeavesYearsAloneWhenNothingChanged)
{
    // Values typed over the projection survive leaving an unchanged index.
    EdicaoPPA e(EdicaoPPA::Modo::Alteracao, linha("1000.00", {"5", "5", "5", "5"}, {"1.00", "2.00", "3.00", "4.00"}));
    for (int n = 1; n <= 4; ++n)
        e.sairIndice(n);
    e.sairLeiAtual();
    EXPECT_EQ(e.valores().valor, anos("1.00", "2.00", "3.00", "4.00"));
    e.valores().leiAtual = dinheiro("2000.00");
    e.sairLeiAtual();
    EXPECT_EQ(e.valores().valor, anos("2100.00", "2205.00", "2315.25", "2431.01"));
}

TEST(TipoLancamento, DeductionCodeGetsKindThreeAndRefusesKindOne)
{
    ScriptedInteraction ui;
    EXPECT_EQ(tipoLancPadrao(QStringLiteral("9111250111")), 3);
    EXPECT_EQ(tipoLancPadrao(QStringLiteral("1112500101")), 1);
    EXPECT_EQ(conferirTipoLanc(QStringLiteral("1112500101"), 1), 1);
    EXPECT_EQ(conferirTipoLanc(QStringLiteral("9111250111"), 5), 5);
    EXPECT_TRUE(ui.messages().isEmpty());
    EXPECT_EQ(conferirTipoLanc(QStringLiteral("9111250111"), 1), 3);
    ASSERT_EQ(ui.shown().size(), 1u);
    EXPECT_EQ(ui.shown()[0].text,
              QStringLiteral("O Tipo de lançamento desta receita não pode ser \"1 - Lanaçamento de Receita\"."));
    EXPECT_EQ(ui.shown()[0].icon, MsgIcon::Error);
}

TEST(TipoLancamento, BaseValueMustBeAboveZeroAlsoForDeductions)
{
    ScriptedInteraction ui;
    EXPECT_TRUE(conferirValorInicial(dinheiro("0.01")));
    EXPECT_FALSE(conferirValorInicial(Currency()));
    EXPECT_FALSE(conferirValorInicial(dinheiro("-5.00")));
    EXPECT_EQ(ui.messages(), QStringList(2, kMsgValorMaiorQueZero));
}

TEST(DistribuicaoFontes, SharesAddUpToTheTotalWithTheLastTakingTheRemainder)
{
    const struct {
        const char* total;
        std::vector<const char*> pct;
        std::vector<const char*> partes;
    } casos[] = {
        {"100.00", {"33.33", "33.33", "33.33"}, {"33.33", "33.33", "33.34"}},
        {"10.00", {"50", "50"}, {"5.00", "5.00"}},
        {"0.05", {"50", "50"}, {"0.03", "0.02"}},
        {"1000.00", {"100"}, {"1000.00"}},
        {"99.99", {"70", "20", "10"}, {"69.99", "20.00", "10.00"}},
    };
    for (const auto& c : casos) {
        std::vector<Currency> pct, esperado;
        for (const char* p : c.pct)
            pct.push_back(dinheiro(QString::fromLatin1(p)));
        for (const char* p : c.partes)
            esperado.push_back(dinheiro(QString::fromLatin1(p)));
        EXPECT_EQ(distribuirPorFontes(dinheiro(QString::fromLatin1(c.total)), pct), esperado) << c.total;
    }
}

TEST(DistribuicaoFontes, PeriodOutsideOneToFourIsRefusedWithAMessage)
{
    ScriptedInteraction ui;
    for (int p : {1, 4})
        EXPECT_EQ(exigirPeriodoLOA({QStringLiteral("2022"), p}), p);
    for (int p : {0, 5})
        EXPECT_FALSE(exigirPeriodoLOA({QStringLiteral("2022"), p}));
    EXPECT_EQ(ui.messages(), QStringList(2, kMsgPeriodoLOAInvalido));
}

} // namespace tavrin::test
