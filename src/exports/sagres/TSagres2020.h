#pragma once
// The SAGRES layouts of 2020: the commitment line carries the whole
// sub-element, the reversal of a payment its own ID.
#include "exports/sagres/TSagres2019.h"

namespace tavrin {

class TSagres2020 : public TSagres2019 {
public:
    using TSagres2019::TSagres2019;

    ResultadoSagres Empenhos(const QString& local_sagres, const Dia& sqlCondicaoData) override;
    // The reversal of a payment ends with its own ID.
    ResultadoSagres EstornoPagamento(const QString& local_sagres, const Dia& sqlCondicaoData) override;

protected:
    // Every unit sends all organs' budget lines, each under its organ's unit.
    int anoOrcamento() const override { return 2020; }
};

} // namespace tavrin
