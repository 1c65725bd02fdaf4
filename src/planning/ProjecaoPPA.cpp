/*
 * Grows each plan year from the one before, and when a field is left decides how far the change
 * travels: down the chain on insert, measured against the starting copy on alteration.
 */
#include "planning/ProjecaoPPA.h"

namespace tavrin {

// 1000.00 at 5 gives 1050.00, and 1102.50 after a second year at 5.
Currency crescerPPA(Currency valor, Currency indice)
{
    return (valor + valor.percent(indice)).rounded(2, Rounding::HalfAwayFromZero);
}

void ValoresPPA::recalcularDesde(int desde)
{
    for (int n = desde; n <= 4; ++n) {
        // Year n sits at index n - 1, so valor[n - 2] is the previous year, already recomputed
        // once n is past `desde`.
        const Currency base = n == 1 ? leiAtual : valor[n - 2];
        valor[n - 1] = crescerPPA(base, indice[n - 1]);
    }
}

EdicaoPPA::EdicaoPPA(Modo modo, ValoresPPA valores) : modo_(modo), inicio_(valores), atual_(valores)
{}

void EdicaoPPA::sairLeiAtual(bool zerarIndices)
{
    if (modo_ == Modo::Inclusao) {
        for (int i = 0; i < 4; ++i) {
            if (zerarIndices)
                atual_.indice[i] = Currency();
            atual_.valor[i] = atual_.leiAtual;
        }
    } else if (atual_.leiAtual != inicio_.leiAtual) {
        atual_.recalcularDesde(1);
    }
}

void EdicaoPPA::sairIndice(int n)
{
    if (n < 1 || n > 4)
        return;
    if (modo_ == Modo::Inclusao) {
        atual_.recalcularDesde(n);
        return;
    }
    const Currency base = n == 1 ? atual_.leiAtual : atual_.valor[n - 2];
    const Currency baseInicial = n == 1 ? inicio_.leiAtual : inicio_.valor[n - 2];
    if (atual_.indice[n - 1] == inicio_.indice[n - 1] && base == baseInicial)
        return;
    atual_.valor[n - 1] = crescerPPA(base, atual_.indice[n - 1]);
}

} // namespace tavrin
