#pragma once
// The multi-year plan's yearly values: each of the four years grows from the
// one before (the first from the base value LEIATUAL) by its percentage
// index. EdicaoPPA is what the PPA revenue and expense forms do when a field
// of a row being entered or altered is left: which years are recomputed
// depends on the mode, as the operator expects an alteration to touch only
// what was changed.
//
//   EdicaoPPA e(EdicaoPPA::Modo::Inclusao, valores);
//   e.valores().indice[1] = Currency::fromUnits(5);  e.sairIndice(2);
#include "core/Currency.h"

#include <array>

namespace tavrin {

// value + value × index / 100, formed with four places and kept with two
// (half away from zero, as Firebird stores a NUMERIC(15,2)).
Currency crescerPPA(Currency valor, Currency indice);

// The row's base, indices and values (LEIATUAL, IND_ANO_01..04, VL_ANO_01..04).
struct ValoresPPA {
    Currency leiAtual;
    std::array<Currency, 4> indice{};
    std::array<Currency, 4> valor{};

    // Years `desde` (1-4) to 4 recomputed in chain.
    void recalcularDesde(int desde);
};

class EdicaoPPA {
public:
    enum class Modo { Inclusao, Alteracao };

    // In alter mode `valores` are also the start values of the comparison.
    EdicaoPPA(Modo modo, ValoresPPA valores);

    Modo modo() const { return modo_; }
    ValoresPPA& valores() { return atual_; }
    const ValoresPPA& valores() const { return atual_; }

    // Leaving LEIATUAL: insert mode zeroes the indices and copies the base
    // into the four years (the revenue form; `zerarIndices` false for the
    // expense form, which keeps them); alter mode recomputes the four years
    // when the base changed.
    void sairLeiAtual(bool zerarIndices = true);
    // Leaving the index of year n (1-4): insert mode recomputes year n and
    // the later ones; alter mode year n only, and only when its index or its
    // base changed from the start values.
    void sairIndice(int n);

private:
    Modo modo_;
    ValoresPPA inicio_;
    ValoresPPA atual_;
};

} // namespace tavrin
