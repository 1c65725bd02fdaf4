#include "core/Currency.h"

#include <stdexcept>

namespace tavrin {

std::int64_t divRound(__int128 num, __int128 den, Rounding rule)
{
    if (den == 0)
        return 0;
    if (den < 0) {
        num = -num;
        den = -den;
    }
    __int128 q = num / den;
    __int128 r = num % den; // same sign as num
    if (r != 0) {
        const __int128 twice = (r < 0 ? -r : r) * 2;
        const int dir = num < 0 ? -1 : 1;
        const bool tieUp = rule == Rounding::HalfAwayFromZero || q % 2 != 0;
        if (twice > den || (twice == den && tieUp))
            q += dir;
    }
    return static_cast<std::int64_t>(q);
}

std::int64_t divRoundHalfEven(__int128 num, __int128 den)
{
    return divRound(num, den, Rounding::HalfEven);
}

Currency Currency::fromScaled(std::int64_t value, int decimals, Rounding rule)
{
    if (decimals < 0 || decimals > 9)
        throw std::out_of_range("Currency::fromScaled: decimals");
    if (decimals <= kDecimals) {
        // Past the type's range the product would wrap into another amount
        // (1.000.000.000.000.000,00 read as -844.674.407.370.955,16): refuse it.
        std::int64_t escalado = 0;
        if (__builtin_mul_overflow(value, detail::kPow10[kDecimals - decimals], &escalado))
            throw std::overflow_error("Currency::fromScaled: valor fora do limite do tipo monetário");
        return Currency(escalado);
    }
    return Currency(divRound(value, detail::kPow10[decimals - kDecimals], rule));
}

std::int64_t Currency::toScaled(int decimals, Rounding rule) const
{
    if (decimals < 0 || decimals > kDecimals)
        throw std::out_of_range("Currency::toScaled: decimals");
    return divRound(v_, detail::kPow10[kDecimals - decimals], rule);
}

Currency Currency::rounded(int decimals, Rounding rule) const
{
    return Currency(toScaled(decimals, rule) * detail::kPow10[kDecimals - decimals]);
}

Currency Currency::operator*(Currency factor) const
{
    return Currency(divRoundHalfEven(static_cast<__int128>(v_) * factor.v_, kScale));
}

Currency Currency::operator/(std::int64_t n) const
{
    return Currency(divRoundHalfEven(v_, n));
}

Currency Currency::operator/(Currency divisor) const
{
    return Currency(divRoundHalfEven(static_cast<__int128>(v_) * kScale, divisor.v_));
}

Currency Currency::percent(Currency pct) const
{
    return Currency(divRoundHalfEven(static_cast<__int128>(v_) * pct.v_, static_cast<__int128>(kScale) * 100));
}

Currency Currency::percentOf(Currency whole) const
{
    return Currency(divRoundHalfEven(static_cast<__int128>(v_) * kScale * 100, whole.v_));
}

} // namespace tavrin
