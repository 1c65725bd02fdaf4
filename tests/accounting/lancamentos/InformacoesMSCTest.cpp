// The MSC fields of a journal line: source and detail by exercise year, the
// debt indicator, the financial/permanent attribute of the account, and a
// line brought in line with the items its template keeps.
#include "accounting/lancamentos/InformacoesMSC.h"

#include <gtest/gtest.h>

namespace tavrin::test {

namespace {

InformacoesMSC msc(const QString& fp, const QString& dc, const QString& fr = {}, const QString& cf = {})
{
    InformacoesMSC m;
    m.PO = QStringLiteral("10131");
    m.FP = fp;
    m.DC = dc;
    m.FR = fr;
    m.CF = cf;
    return m;
}

} // namespace

TEST(InformacoesMSC, SourceAndDetailFollowTheExerciseYear)
{
    // FR = exercise indicator + source + detail, CF = detail, as the
    // commitment-based generators pass them.
    const struct {
        int ano;
        const char* detalhe;
        const char* fr;
        const char* cf;
    } casos[] = {
        {2018, "2100", "1001", "2100"},     {2018, "0000", "1001", "0000"},     {2018, "0131", "1001", "0131"},
        {2019, "2100", "10012100", "2100"}, {2019, "0000", "10010000", "0000"}, {2019, "0131", "10010131", "0131"},
        {2020, "2100", "10012100", ""},     {2020, "0000", "10010000", ""},     {2020, "0131", "10010000", "0131"},
        {2021, "2100", "10012100", ""},     {2021, "", "10010000", ""},
    };
    for (const auto& c : casos) {
        const QString d = QString::fromLatin1(c.detalhe);
        const InformacoesMSC m =
            normalizarInformacoesMSC(msc({}, QStringLiteral("1"), QStringLiteral("1001") + d, d), c.ano, nullptr);
        EXPECT_EQ(m.FR, QString::fromLatin1(c.fr)) << c.ano << " " << c.detalhe;
        EXPECT_EQ(m.CF, QString::fromLatin1(c.cf)) << c.ano << " " << c.detalhe;
        EXPECT_EQ(m.PO, u"10131");
    }
    // Any other length passes unchanged, except in 2018.
    EXPECT_EQ(normalizarInformacoesMSC(msc({}, {}, QStringLiteral("100")), 2021, nullptr).FR, u"100");
    EXPECT_EQ(normalizarInformacoesMSC(msc({}, {}, QStringLiteral("1001013")), 2018, nullptr).FR, u"1001");
}

TEST(InformacoesMSC, DebtIndicatorIsKeptIn2018Only)
{
    EXPECT_EQ(normalizarInformacoesMSC(msc({}, QStringLiteral("0")), 2018, nullptr).DC, u"0");
    EXPECT_EQ(normalizarInformacoesMSC(msc({}, QStringLiteral("0")), 2019, nullptr).DC, u"");
    EXPECT_EQ(normalizarInformacoesMSC(msc({}, {}), 2021, nullptr).DC, u"1");
    EXPECT_EQ(normalizarInformacoesMSC(msc({}, {}), 2018, nullptr).DC, u"");
}

TEST(InformacoesMSC, TheAccountAttributeDecidesFinancialOrPermanent)
{
    const struct {
        const char* atributo; // nullptr: the account is not on the chart
        const char* passado;
        const char* fp;
    } casos[] = {
        {"", "1", ""},   {"F", "", "1"},  {"P", "1", "2"}, {"X", "", ""},       {"X", "1", "1"},
        {"X", "F", "1"}, {"X", "P", "2"}, {"Z", "P", "P"}, {nullptr, "F", "F"}, {nullptr, "P", "P"},
    };
    for (const auto& c : casos) {
        const QString atributo = QString::fromLatin1(c.atributo ? c.atributo : "");
        const InformacoesMSC m =
            normalizarInformacoesMSC(msc(QString::fromLatin1(c.passado), {}), 2021, c.atributo ? &atributo : nullptr);
        EXPECT_EQ(m.FP, QString::fromLatin1(c.fp)) << (c.atributo ? c.atributo : "(fora)") << " " << c.passado;
    }
}

// What a rebuild for the MSC writes: the items the template does not keep
// emptied, then a permanent line, or one left without source, without
// source and complement.
TEST(InformacoesMSC, ALineKeepsTheItemsOfItsTemplateAndNoSourceWhenPermanentOrWithoutOne)
{
    const InformacoesMSC cheia{"10131", "1", "1", "15000000", "1001", "11125001", "33903900", "04122", "2020", "3"};
    InformacoesMSC permanente = cheia;
    permanente.FP = QStringLiteral("2");
    InformacoesMSC semFonte = cheia;
    semFonte.FR.clear();
    const int fonte = kItemMscPO | kItemMscFP | kItemMscFR | kItemMscCO;
    const struct {
        InformacoesMSC linha;
        int itens;
        InformacoesMSC esperada;
    } casos[] = {
        {cheia, kTodosItensMSC, cheia},
        {cheia, fonte, {"10131", "1", "", "15000000", "1001"}},
        {cheia, 0, {}},
        // The template keeps no source: nor its complement.
        {cheia, kItemMscPO | kItemMscCO, {"10131"}},
        {cheia, kItemMscND | kItemMscFS, {.ND = "33903900", .FS = "04122"}},
        {permanente, fonte, {"10131", "2"}},
        {permanente, kTodosItensMSC, {"10131", "2", "1", "", "", "11125001", "33903900", "04122", "2020", "3"}},
        {semFonte, kTodosItensMSC, {"10131", "1", "1", "", "", "11125001", "33903900", "04122", "2020", "3"}},
    };
    for (const auto& c : casos)
        EXPECT_EQ(manterItensMSC(c.linha, c.itens), c.esperada) << c.itens << " FP " << c.linha.FP.toStdString();
}

} // namespace tavrin::test
