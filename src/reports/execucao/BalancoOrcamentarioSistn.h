#pragma once
// The page both SISTN balance forms share: A4 landscape, the code and the
// description, and the seven figures under "D O T A Ç Ã O", "D E S P E S A S"
// and "R E S T O S  A  P A G A R"; for the restos a pagar the first captions
// name the inscription ("RESTOS A PAGAR", "INSCRITOS", "CANCELADOS", "SALDO
// EMP. RP"). The summary prints "Total - R$" with the seven totals of the
// rows the form counts (each amount once), then the signature block.
#include "core/Currency.h"
#include "report/PageFrame.h"

#include <array>

namespace tavrin {

class BalancoOrcamentarioSistn : public report::FramedReport {
public:
    using Sete = std::array<Currency, 7>;
    // The totals of the last print.
    const Sete& totalGeral() const { return impresso_; }

protected:
    // `restos`: the restos-a-pagar captions. `contar`: whether a row adds to the totals.
    BalancoOrcamentarioSistn(bool restos, const QString& captionCodigo, const QString& captionSubcodigo,
                             std::function<bool(const report::Row&)> contar);

    struct Col {
        static constexpr double codigo = 0, descricao = 24, valores = 109, largura = 24;
    };
    // The code of the detail line and its description.
    report::Element* codigo = nullptr;
    report::Element* descricao = nullptr;

private:
    void reportStart() override { geral_ = {}; }
    Sete geral_{}, impresso_{};
};

} // namespace tavrin
