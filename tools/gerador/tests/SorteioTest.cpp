#include "Sorteio.h"
#include "core/Currency.h"

#include <gtest/gtest.h>

namespace tavrin::gerador {
namespace {

// The same seed gives the same numbers on every library version: the first
// draws of seed 1 are fixed here (a change means every generated year
// changes with it).
TEST(Sorteio, MesmaSementeMesmosNumeros)
{
    Sorteio fixo(1);
    std::vector<std::int64_t> primeiros;
    for (int i = 0; i < 8; ++i)
        primeiros.push_back(fixo.inteiro(0, 1000));
    EXPECT_EQ(primeiros, (std::vector<std::int64_t>{695, 793, 11, 502, 114, 861, 559, 4}));
    EXPECT_EQ(fixo.valorTipico(100000), Currency::fromCents(45203));

    Sorteio a(1), b(1), c(2);
    std::vector<std::int64_t> va, vb, vc;
    for (int i = 0; i < 50; ++i) {
        va.push_back(a.inteiro(0, 1000));
        vb.push_back(b.inteiro(0, 1000));
        vc.push_back(c.inteiro(0, 1000));
    }
    EXPECT_EQ(va, vb);
    EXPECT_NE(va, vc);
}

TEST(Sorteio, LimitesRespeitados)
{
    Sorteio s(9);
    bool viuMinimo = false, viuMaximo = false;
    for (int i = 0; i < 2000; ++i) {
        const std::int64_t x = s.inteiro(-3, 3);
        ASSERT_GE(x, -3);
        ASSERT_LE(x, 3);
        viuMinimo = viuMinimo || x == -3;
        viuMaximo = viuMaximo || x == 3;
        const Currency v = s.valorTipico(100000);
        ASSERT_GE(v, Currency::fromCents(100));
        ASSERT_LE(v, Currency::fromCents(800000));
    }
    EXPECT_TRUE(viuMinimo && viuMaximo);
    EXPECT_EQ(Sorteio(1).inteiro(5, 5), 5);
}

} // namespace
} // namespace tavrin::gerador
