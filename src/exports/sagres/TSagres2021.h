#pragma once
// The SAGRES layouts of 2021: those of 2020 but for the restos a pagar
// inscribed and the proposal's revenue forecast.
#include "exports/sagres/LayoutsSagres.h"
#include "exports/sagres/TSagres2020.h"

namespace tavrin {

class TSagres2021 : public TSagres2020 {
public:
    using TSagres2020::TSagres2020;

    // The proposal's revenue forecast under the first eight characters of
    // the program's own revenue code.
    ResultadoSagres PLOAReceitaPrevista(const QString& local_sagres) override
    {
        return escreverReceitaPrevista(local_sagres, true, true);
    }
    // The inscriptions with the whole sub-element code.
    ResultadoSagres RestosInscritos(const QString& local_sagres) override
    {
        return escreverRestosInscritos(local_sagres, layoutRestosInscritos2021(), true);
    }
};

} // namespace tavrin
