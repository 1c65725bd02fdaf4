/*
 * Checks the validation of CPF, CNPJ and PIS numbers given as bare digits, setting valid numbers
 * beside ones with a wrong check digit, a wrong length or stray characters.
 */
#include "core/CpfCnpj.h"

#include <gtest/gtest.h>

using namespace tavrin;

TEST(CpfCnpj, Cpf)
{
    for (const char* ok : {"52998224725", "11144477735", "00000000191"})
        EXPECT_TRUE(ValidarCPF(ok)) << ok;
    // The first two are valid numbers with the last digit changed by one. "12345678909" has
    // correct check digits (remainders 1 and 2 give 0 and 9) and must still be refused.
    for (const char* bad : {"52998224726", "11144477734", "11111111111", "00000000000", "99999999999", "12345678909"})
        EXPECT_FALSE(ValidarCPF(bad)) << bad;
    for (const char* bad : {"5299822472a", "529.982.247-25", "5299822472", "", " 52998224725"})
        EXPECT_FALSE(ValidarCPF(bad)) << bad;
    for (const char* bad : {"1144477700016a", "11.444.777/0001-61", "1144477700016"})
        EXPECT_FALSE(ValidarCNPJ(bad)) << bad;
}

TEST(CpfCnpj, Cnpj)
{
    for (const char* ok : {"11222333000181", "00000000000191", "11444777000161"})
        EXPECT_TRUE(ValidarCNPJ(ok)) << ok;
    // All zeros satisfies the check-digit sums, so it needs a refusal of its own.
    for (const char* bad : {"11222333000182", "00000000000000", "11111111111111", "11444777000160"})
        EXPECT_FALSE(ValidarCNPJ(bad)) << bad;
    // First check digit computes to 10 or 11 and must be 0: 11.444.777/0001-61 has s mod 11 = 1.
    EXPECT_TRUE(ValidarCNPJ("11444777000161"));
}

TEST(CpfCnpj, Pis)
{
    EXPECT_TRUE(ValidarPIS("12056412545")); // s = 149, 149 mod 11 = 6 -> 5
    EXPECT_FALSE(ValidarPIS("12056412547"));
    EXPECT_FALSE(ValidarPIS("   "));
    EXPECT_TRUE(ValidarPIS("00000000000")); // s = 0, remainder 0 -> 0
    EXPECT_TRUE(ValidarPIS("40000000000")); // s = 12, remainder 1 -> 0
    // A short text throws, while the blank one above only answers false, so callers must expect
    // both.
    EXPECT_THROW(ValidarPIS("123"), std::invalid_argument);
}
