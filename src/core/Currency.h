#pragma once
// Exact money amount: a signed 64-bit count of ten-thousandths of a real.
// Amounts live with four decimals in memory and two in the database.
//
// Reducing decimals takes one of two rules, chosen by the caller:
//   Rounding::HalfEven          0,125 -> 0,12   the default of the arithmetic here
//   Rounding::HalfAwayFromZero  0,125 -> 0,13   Firebird's own rule (cast to NUMERIC)
// Amounts sent to a NUMERIC column through a parameter are reduced half away
// from zero by the database layer, so a value stored from the program equals
// the same computation done in SQL.
//
// This header is the value type only, and nearly every file includes it: the
// text forms (masks, parsing) are in core/CurrencyFormat.h and .cpp.
#include <QtGlobal>
#include <compare>
#include <cstdint>
#include <optional>

QT_BEGIN_NAMESPACE
class QString;
class QStringView;
QT_END_NAMESPACE

namespace tavrin {

namespace detail {
inline constexpr std::int64_t kPow10[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};
} // namespace detail

enum class Rounding { HalfEven, HalfAwayFromZero };

class Currency {
public:
    static constexpr int kDecimals = 4;
    static constexpr std::int64_t kScale = 10000;

    constexpr Currency() = default;

    static constexpr Currency fromRaw(std::int64_t tenThousandths) { return Currency(tenThousandths); }
    static constexpr Currency fromCents(std::int64_t cents) { return Currency(cents * 100); }
    static constexpr Currency fromUnits(std::int64_t reais) { return Currency(reais * kScale); }
    // A value stored with `decimals` places (a database NUMERIC with scale
    // -decimals, say). More than four places are reduced by `rule`.
    static Currency fromScaled(std::int64_t value, int decimals, Rounding rule = Rounding::HalfEven);

    constexpr std::int64_t raw() const { return v_; }
    // The amount with `decimals` places (0..4), reduced by `rule`.
    std::int64_t toScaled(int decimals, Rounding rule = Rounding::HalfEven) const;
    std::int64_t cents(Rounding rule = Rounding::HalfEven) const { return toScaled(2, rule); }
    // The same amount reduced to `decimals` places by `rule`, kept at four
    // places in memory.
    Currency rounded(int decimals = 2, Rounding rule = Rounding::HalfEven) const;
    // Whole reais, truncated toward zero.
    constexpr std::int64_t truncatedUnits() const { return v_ / kScale; }

    constexpr bool isZero() const { return v_ == 0; }
    constexpr bool isNegative() const { return v_ < 0; }
    constexpr Currency abs() const { return Currency(v_ < 0 ? -v_ : v_); }

    constexpr Currency operator-() const { return Currency(-v_); }
    constexpr Currency operator+(Currency o) const { return Currency(v_ + o.v_); }
    constexpr Currency operator-(Currency o) const { return Currency(v_ - o.v_); }
    constexpr Currency& operator+=(Currency o)
    {
        v_ += o.v_;
        return *this;
    }
    constexpr Currency& operator-=(Currency o)
    {
        v_ -= o.v_;
        return *this;
    }
    constexpr Currency operator*(std::int64_t n) const { return Currency(v_ * n); }
    constexpr friend Currency operator*(std::int64_t n, Currency c) { return Currency(c.v_ * n); }
    // Product of two amounts (a value by a factor), kept to four places.
    Currency operator*(Currency factor) const;
    // Division, kept to four places. Division by zero gives zero: the
    // reports show 0,00 where a base is empty.
    Currency operator/(std::int64_t n) const;
    Currency operator/(Currency divisor) const;
    // value × percent / 100, kept to four places.
    Currency percent(Currency pct) const;
    // Share of this amount in `whole`, in percent (this × 100 / whole).
    Currency percentOf(Currency whole) const;

    constexpr auto operator<=>(const Currency&) const = default;

    // The text forms, defined in core/CurrencyFormat.cpp (see the masks in
    // core/CurrencyFormat.h): "1.234.567,89" (format()), a mask's form,
    // plain "1234567.89" for exchange, and typed text read back.
    QString format() const;
    QString format(QStringView mask) const;
    QString toPlainString(int decimals = 2) const;
    static std::optional<Currency> parse(QStringView text);

private:
    constexpr explicit Currency(std::int64_t v) : v_(v) {}
    std::int64_t v_ = 0;
};

// Integer division of a 128-bit numerator, rounded half to even.
std::int64_t divRoundHalfEven(__int128 num, __int128 den);
// Integer division of a 128-bit numerator with the given rule.
std::int64_t divRound(__int128 num, __int128 den, Rounding rule);

} // namespace tavrin
