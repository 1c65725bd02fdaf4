#pragma once
// The generator's source of chance: a 64-bit Mersenne Twister (its output is
// fixed by the C++ standard) with distributions written here, because the
// standard distributions may give other numbers on another library version.
// One seed therefore gives the same sequence, and the same year, everywhere.
//
//   Sorteio s(42);
//   int dia = s.inteiro(1, 28);
//   if (s.chance(50)) ...                 // 5 % of the time
//   Currency v = s.centavos(10000, 500000);  // R$ 100,00 to R$ 5.000,00
#include "core/Currency.h"

#include <cstdint>
#include <random>
#include <vector>

namespace tavrin::gerador {

class Sorteio {
public:
    explicit Sorteio(std::uint64_t semente) : gerador_(semente) {}

    // Uniform in [minimo, maximo] (both included), without modulo bias.
    std::int64_t inteiro(std::int64_t minimo, std::int64_t maximo);
    // True with probability porMil / 1000.
    bool chance(int porMil);
    // An amount uniform in cents between the two bounds.
    Currency centavos(std::int64_t minimo, std::int64_t maximo);
    // An amount around `medio` cents with a long right tail (most values
    // small, a few large), as expenses and receipts of a city are.
    Currency valorTipico(std::int64_t medio);
    // An index drawn with the given integer weights (not all zero).
    std::size_t ponderado(const std::vector<int>& pesos);

    template <class T>
    const T& escolher(const std::vector<T>& v)
    {
        return v[static_cast<std::size_t>(inteiro(0, std::int64_t(v.size()) - 1))];
    }

private:
    std::mt19937_64 gerador_;
};

} // namespace tavrin::gerador
