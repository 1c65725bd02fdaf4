#include "Sorteio.h"

#include <stdexcept>

namespace tavrin::gerador {

std::int64_t Sorteio::inteiro(std::int64_t minimo, std::int64_t maximo)
{
    if (maximo < minimo)
        throw std::invalid_argument("Sorteio::inteiro: intervalo vazio");
    const std::uint64_t faixa = std::uint64_t(maximo) - std::uint64_t(minimo) + 1;
    if (faixa == 0)
        return std::int64_t(gerador_()); // the whole 64-bit range
    // Values below `piso` would make the low remainders more likely.
    const std::uint64_t piso = (0 - faixa) % faixa;
    std::uint64_t x;
    do
        x = gerador_();
    while (x < piso);
    return minimo + std::int64_t(x % faixa);
}

bool Sorteio::chance(int porMil)
{
    return inteiro(0, 999) < porMil;
}

Currency Sorteio::centavos(std::int64_t minimo, std::int64_t maximo)
{
    return Currency::fromCents(inteiro(minimo, maximo));
}

Currency Sorteio::valorTipico(std::int64_t medio)
{
    // Bands of a fifth, a half, once, twice and five times the mean, weighted
    // so that the mean of the whole stays close to `medio`.
    static const std::vector<int> pesos{30, 30, 22, 13, 5};
    static const std::int64_t de[] = {5, 20, 50, 100, 200}; // percent of the mean
    static const std::int64_t ate[] = {20, 50, 100, 200, 800};
    const std::size_t b = ponderado(pesos);
    const std::int64_t minimo = std::max<std::int64_t>(100, medio * de[b] / 100);
    const std::int64_t maximo = std::max<std::int64_t>(minimo, medio * ate[b] / 100);
    return centavos(minimo, maximo);
}

std::size_t Sorteio::ponderado(const std::vector<int>& pesos)
{
    std::int64_t total = 0;
    for (int p : pesos)
        total += p;
    if (total <= 0)
        throw std::invalid_argument("Sorteio::ponderado: pesos nulos");
    std::int64_t x = inteiro(0, total - 1);
    for (std::size_t i = 0; i < pesos.size(); ++i) {
        if (x < pesos[i])
            return i;
        x -= pesos[i];
    }
    return pesos.size() - 1;
}

} // namespace tavrin::gerador
