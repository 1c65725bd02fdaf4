/*
 * Checks Currency, an amount held as a 64-bit count of ten-thousandths, through its arithmetic,
 * text parsing, format masks, database scaling and rounding. Literals written the Brazilian way
 * pass through the helper C, so most expected values read as a user would type them. Ties go to
 * the even neighbour unless the caller asks for rounding away from zero. Scaled values beyond the
 * range must throw instead of wrapping.
 */
#include "core/CurrencyFormat.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <utility>

using tavrin::Currency;

namespace {
// Dereferences the parse result without a check, so it takes well-formed text only; malformed text
// is tested through Currency::parse itself.
Currency C(const char* text)
{
    return *Currency::parse(QString::fromUtf8(text));
}
} // namespace

TEST(Currency, AdditionIsExact)
{
    EXPECT_EQ(C("0,1") + C("0,2"), C("0,3"));
    Currency sum;
    // A thousand additions of one cent must give exactly 10, which a binary floating-point sum
    // would not guarantee.
    for (int i = 0; i < 1000; ++i)
        sum += C("0,01");
    EXPECT_EQ(sum, Currency::fromUnits(10));
}

TEST(Currency, ReductionToTwoPlacesIsHalfEven)
{
    // Raw 8850 is 88.5 cents, a tie that goes to the even 88, and 8950 is 89.5, which goes to 90.
    // Raw 8851 is past the half, so it rounds up to 89 although 88 is even.
    struct {
        std::int64_t raw;
        std::int64_t cents;
    } cases[] = {
        {8850, 88}, {8950, 90}, {8851, 89}, {8849, 88}, {-8850, -88}, {-8950, -90}, {50, 0}, {150, 2},
    };
    for (auto c : cases)
        EXPECT_EQ(Currency::fromRaw(c.raw).cents(), c.cents) << c.raw;
    EXPECT_EQ(Currency::fromRaw(8850).format(), "0,88");
    EXPECT_EQ(Currency::fromRaw(8950).format(), "0,90");
}

TEST(Currency, FormatMasks)
{
    // Masks round half-even too: under "0", 12,5 gives 12 and 13,5 gives 14. A negative amount
    // that rounds to zero loses its sign, and a mask written with Brazilian separators gives the
    // same text as its "#,##0.00" form.
    struct {
        const char* value;
        const char* mask;
        const char* expected;
    } cases[] = {
        {"1234567,89", "#,##0.00", "1.234.567,89"},
        {"-1234567,89", "#,##0.00", "-1.234.567,89"},
        {"0", "#,##0.00", "0,00"},
        {"0,5", "#,##0.00", "0,50"},
        {"999,99", "#,##0.00", "999,99"},
        {"1000", "#,##0.00", "1.000,00"},
        {"1234567,89", "#0.00", "1234567,89"},
        {"-12,3", "#0.00", "-12,30"},
        {"1234,56", "#,##0.0", "1.234,6"},
        {"1234,56", "#.##0,00", "1.234,56"},
        {"42", "0000000", "0000042"},
        {"12,5", "0", "12"},
        {"13,5", "0", "14"},
        {"-0,001", "#,##0.00", "0,00"},
    };
    for (auto c : cases)
        EXPECT_EQ(C(c.value).format(QString::fromUtf8(c.mask)), QString::fromUtf8(c.expected))
            << c.value << " " << c.mask;
    EXPECT_EQ(tavrin::formatInteger(42, u"00000"), "00042");
    EXPECT_EQ(tavrin::formatInteger(1234567, u"#,##0"), "1.234.567");
}

TEST(Currency, ParseRoundTripsAndRefusesMalformedText)
{
    EXPECT_EQ(C("1.234.567,89").format(), "1.234.567,89");
    EXPECT_EQ(C("1.234.567,89").raw(), 12345678900LL);
    EXPECT_EQ(C("-1.234,56").raw(), -12345600LL);
    EXPECT_EQ(C("R$ 10,00"), Currency::fromUnits(10));
    // A lone dot is read by what follows it: two digits make it a decimal point, as here, and
    // three make it a thousands separator, so "1.234" below is 1234.
    EXPECT_EQ(C("1234.56"), C("1234,56"));
    EXPECT_EQ(C("1.234"), Currency::fromUnits(1234));
    // "1,23456" is refused and not rounded, since it has five decimals and the amount holds four.
    // "1.23,4" fails on a thousands group of two digits.
    for (const char* bad : {"", " ", "abc", "1,2,3", "12.34.5", "1.23,4", "1,23456", "-", "12a"})
        EXPECT_FALSE(Currency::parse(QString::fromUtf8(bad)).has_value()) << bad;
}

TEST(Currency, MultiplicationPercentAndDivisionRoundOnce)
{
    EXPECT_EQ(C("100,00").percent(C("12,5")), C("12,5"));
    // 100000 raw divided by 3 is 33333.33, kept as 33333.
    EXPECT_EQ(C("10,00") / 3, Currency::fromRaw(33333));
    EXPECT_EQ(C("10,00") / Currency::fromUnits(4), C("2,5"));
    // Division by a zero amount answers zero and does not throw.
    EXPECT_EQ(C("1,00") / Currency(), Currency());
    EXPECT_EQ(C("25,00").percentOf(C("200,00")), C("12,5"));
    EXPECT_EQ(C("1,5") * C("1,5"), C("2,25"));
    // 0.00005 × 1 → half of the fourth place: ties to even.
    EXPECT_EQ(Currency::fromRaw(5) * C("0,5"), Currency::fromRaw(2));
}

TEST(Currency, ScaledDatabaseValuesAreExact)
{
    EXPECT_EQ(Currency::fromScaled(1234567890123LL, 2).format(), "12.345.678.901,23");
    EXPECT_EQ(Currency::fromScaled(1234567890123LL, 2).toScaled(2), 1234567890123LL);
    EXPECT_EQ(Currency::fromScaled(123455, 5).raw(), 12346); // 1.23455 -> 1.2346 (half even up, 5 odd)
    // 1.23445 is 12344.5 ten-thousandths, a tie that stays on the even 12344.
    EXPECT_EQ(Currency::fromScaled(123445, 5).raw(), 12344);
    EXPECT_EQ(C("12,3456").toPlainString(), "12.35");
}

TEST(Currency, ScaledValuesPastTheRangeAreRefusedNotWrapped)
{
    // The largest amount held, 922.337.203.685.477,58 in cents, and the first past it.
    EXPECT_EQ(Currency::fromScaled(92233720368547758LL, 2).toScaled(2), 92233720368547758LL);
    EXPECT_EQ(Currency::fromScaled(-92233720368547758LL, 2).toScaled(2), -92233720368547758LL);
    // Cents are multiplied by 100 to reach ten-thousandths: 92233720368547759 would become
    // 9223372036854775900, above the 64-bit maximum of 9223372036854775807. The pairs with 0 and 1
    // places check the same limit under larger multipliers.
    for (const auto& [valor, casas] :
         {std::pair{92233720368547759LL, 2}, std::pair{-92233720368547759LL, 2}, std::pair{100000000000000000LL, 2},
          std::pair{922337203685478LL, 0}, std::pair{9223372036854775807LL, 1}})
        EXPECT_THROW(Currency::fromScaled(valor, casas), std::overflow_error) << valor << " " << casas;
}

TEST(Currency, TheCallerChoosesTheRoundingRule)
{
    using tavrin::Rounding;
    // The two rules part only on a tie whose lower neighbour is even: 0,125 gives 0,12 or 0,13,
    // while 0,135 gives 0,14 under both. The last two rows are just off the tie, so the rule makes
    // no difference.
    struct {
        const char* value;
        const char* halfEven;
        const char* awayFromZero;
    } cases[] = {
        {"0,125", "0,12", "0,13"},    {"-0,125", "-0,12", "-0,13"}, {"0,135", "0,14", "0,14"},
        {"-0,135", "-0,14", "-0,14"}, {"0,1251", "0,13", "0,13"},   {"0,1249", "0,12", "0,12"},
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(C(c.value).rounded(2), C(c.halfEven));
        EXPECT_EQ(C(c.value).rounded(2, Rounding::HalfEven), C(c.halfEven));
        EXPECT_EQ(C(c.value).rounded(2, Rounding::HalfAwayFromZero), C(c.awayFromZero));
        EXPECT_EQ(C(c.value).cents(Rounding::HalfAwayFromZero), C(c.awayFromZero).cents());
    }
    // The same 12344.5 that half-even takes to 12344 goes to 12345 here, and the negative value
    // mirrors it.
    EXPECT_EQ(Currency::fromScaled(123445, 5, Rounding::HalfAwayFromZero).raw(), 12345);
    EXPECT_EQ(Currency::fromScaled(-123445, 5, Rounding::HalfAwayFromZero).raw(), -12345);
}

// A failed comparison shows the amounts as the user reads them, also inside
// an optional (the test support's printer, forced into every test file).
TEST(Currency, FailuresPrintTheAmountAsTheUserReadsIt)
{
    EXPECT_EQ(::testing::PrintToString(C("1234,56")), "1.234,56");
    EXPECT_EQ(::testing::PrintToString(C("-0,05")), "-0,05");
    // The parentheses come from GoogleTest's own printing of an optional, which hands the value
    // inside to the amount's printer.
    EXPECT_EQ(::testing::PrintToString(std::optional<Currency>(C("7"))), "(7,00)");
}
