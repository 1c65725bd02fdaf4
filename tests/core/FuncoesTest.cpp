/*
 * Checks free functions for text clean-up, amounts in words and the issuer inside an NF-e key,
 * mostly through tables of inputs with their exact results. The functions differ in how they
 * report trouble: ValorPorExtenso returns an empty text and shows a message, which
 * ScriptedInteraction records, while checarEmitenteChaveNFe returns the message and clears the key
 * its caller passed.
 */
#include "core/Currency.h"
#include "core/Funcoes.h"

#include "ScriptedInteraction.h"

#include <gtest/gtest.h>

using namespace tavrin;

TEST(Funcoes, TextHelpers)
{
    EXPECT_EQ(CompletarZeros(7, 2), "07");
    // A number too long for the width loses its leading digits and keeps the last ones.
    EXPECT_EQ(CompletarZeros(12345, 3), "345");
    EXPECT_EQ(CompletarZeros(5, 0), "");
    // A long text is cut on the right, but a short one is padded on the left.
    EXPECT_EQ(AjustarTextoLargura("ABCDEF", 4), "ABCD");
    EXPECT_EQ(AjustarTextoLargura("AB", 4), "  AB");
    // Neither function covers the other: this one drops & and keeps the blank, the next keeps &
    // and drops the blank.
    EXPECT_EQ(RemoverSimbolos("a-b.c/d|e_f,g\\h;i+j*k&l m"), "abcdefghijkl m");
    EXPECT_EQ(RemoverSimbolosEspacos("a-b.c/d|e_f,g\\h;i+j*k&l m"), "abcdefghijk&lm");
    EXPECT_EQ(LimparNomeArquivo("a/b:c"), "a-b c");
    // The five characters *?<>" come out as four blanks, so a cleaned name can be shorter than the
    // one given.
    EXPECT_EQ(LimparNomeArquivo("x\\y|z*?<>\"w"), "x-y-z    w");
    EXPECT_EQ(SomenteDigitos("123.456.789-09"), "12345678909");
    EXPECT_EQ(SomenteDigitos(""), "");
}

TEST(Funcoes, ExigeNotaFiscal)
{
    // Leading zeros count in the codes: 30 with 001 gives true, 030 with 001 gives false.
    struct {
        const char* el;
        const char* sub;
        bool expected;
    } cases[] = {
        {"39", "041", false},  {"52", "070", true}, {"32", "001", false}, {"30", "001", true},
        {"30", "098", true},   {"52", "062", true}, {"52", "080", true},  {"52", "081", false},
        {"030", "001", false}, {"36", "023", true}, {"51", "099", true},
    };
    for (auto c : cases)
        EXPECT_EQ(ExigeNotaFiscal(c.el, c.sub), c.expected) << c.el << "/" << c.sub;
}

TEST(Funcoes, ValorPorExtenso)
{
    // Built before the first call, so that a message raised by the function lands here.
    test::ScriptedInteraction ui;
    // The expected texts keep the trailing blank and the blank before each comma. "de" comes
    // before "reais" only when nothing follows the millions: 1000000,00 has it, 1500000,00 does
    // not.
    struct {
        const char* valor;
        const char* expected;
    } cases[] = {
        {"1,00", "um real "},
        {"2,00", "dois reais "},
        {"1000000,00", "um milhão de reais "},
        {"125,25", "cento e vinte e cinco reais e vinte e cinco centavos "},
        {"105,00", "cento e cinco reais "},
        {"100,00", "cem reais "},
        {"1000,00", "um mil reais "},
        {"1500000,00", "um milhão , quinhentos mil reais "},
        {"2500000,00", "dois milhões , quinhentos mil reais "},
        {"3000000,00", "tres milhões de reais "},
        {"0,00", ""},
        {"0,05", "cinco centavos "},
        {"0,01", "um centavo "},
        {"0,25", "vinte e cinco centavos "},
        {"2,01", "dois reais e um centavo "},
        {"17,10", "dezessete reais e dez centavos "},
        {"999999999,99", "novecentos e noventa e nove milhões , novecentos e noventa e nove mil , "
                         "novecentos e noventa e nove reais e noventa e nove centavos "},
        {"12345,67", "doze mil , trezentos e quarenta e cinco reais e sessenta e sete centavos "},
    };
    for (auto c : cases) {
        EXPECT_EQ(ValorPorExtenso(*Currency::parse(QString::fromUtf8(c.valor))), QString::fromUtf8(c.expected))
            << c.valor;
    }
    // Zero also gives an empty text, but without a message; that tells it from an amount too
    // large.
    EXPECT_TRUE(ui.messages().isEmpty());

    // One cent more than the 999999999,99 of the table is already too large.
    EXPECT_EQ(ValorPorExtenso(*Currency::parse(u"1000000000,00")), "");
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_EQ(ui.messages().front(), kMsgExtensoImpossivel);
    EXPECT_EQ(ui.shown().front().caption, "TAVRIN");
}

// In Paraíba an NF-e (type 2) key of 44 characters carries its issuer's CNPJ
// at characters 7-20; the issuer's root (characters 7-14) must be the whole
// eight-digit root of the creditor's CNPJ: a branch of the creditor passes,
// a company sharing six or seven of its digits does not. Nothing is compared
// elsewhere, for another type or for a key of another length.
TEST(Funcoes, AnNFeKeyMustBeIssuedUnderTheCreditorsWholeCnpjRoot)
{
    const QString credor = QStringLiteral("11222333000181");
    const QString paraiba = QStringLiteral("ESTADO DA PARAÍBA");
    // State and month, the issuer, then model, series, number, form, code and check digit.
    const auto chave = [](const char* emitente) {
        // 6 + 14 + 2 + 3 + 9 + 1 + 8 + 1 = 44 characters, with the issuer right after the first
        // six.
        return QStringLiteral("252102") + QString::fromLatin1(emitente) + QStringLiteral("55") + QStringLiteral("001") +
               QStringLiteral("000000123") + QStringLiteral("1") + QStringLiteral("12345678") + QStringLiteral("9");
    };
    // Both numbers are printed with their punctuation, though the key and credor hold bare digits.
    const auto divergente = [](const char* emitente) {
        return QStringLiteral("C.N.P.J. do credor da NF (%1) está divergente do C.N.P.J. do credor do empenho "
                              "(11.222.333/0001-81)!")
            .arg(QString::fromLatin1(emitente));
    };
    // The last four rows reuse issuer 11222399000150, which the third row refuses, so only the
    // type, the state or the length lets them pass.
    const struct {
        const char* caso;
        QString chave;
        int tipo;
        QString estado;
        QString mensagem;
    } casos[] = {
        {"the creditor itself", chave("11222333000181"), 2, paraiba, {}},
        {"another branch of the creditor", chave("11222333000272"), 2, paraiba, {}},
        {"six digits shared", chave("11222399000150"), 2, paraiba, divergente("11.222.399/0001-50")},
        {"seven digits shared", chave("11222334000120"), 2, paraiba, divergente("11.222.334/0001-20")},
        {"the first digit apart", chave("21222333000181"), 2, paraiba, divergente("21.222.333/0001-81")},
        {"not an NF-e", chave("11222399000150"), 1, paraiba, {}},
        {"another state", chave("11222399000150"), 2, QStringLiteral("ESTADO DO RIO GRANDE DO NORTE"), {}},
        {"a key of 43 characters", chave("11222399000150").left(43), 2, paraiba, {}},
        {"a key of 45 characters", chave("11222399000150") + QLatin1Char('0'), 2, paraiba, {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // The function may clear its argument, so it gets a copy and c.chave stays intact for the
        // comparison below.
        QString k = c.chave;
        EXPECT_EQ(checarEmitenteChaveNFe(k, c.tipo, credor, c.estado, kCredorDoEmpenho), c.mensagem);
        // A refused key is cleared; any other stays as typed.
        EXPECT_EQ(k, c.mensagem.isEmpty() ? c.chave : QString());
    }
}
