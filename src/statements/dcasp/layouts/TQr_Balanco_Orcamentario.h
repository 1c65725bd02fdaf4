#pragma once
// The Balanço Orçamentário (relatorio 1), A4 portrait: one quadro per TIPO
// (receitas, despesas, restos a pagar não processados and processados)
// under the column headings of its kind, six amount columns.
#include "statements/dcasp/layouts/RelatorioDCASP.h"

#include <array>

namespace tavrin {

class TQr_Balanco_Orcamentario : public RelatorioDCASP {
public:
    TQr_Balanco_Orcamentario();

    report::Element* lbTituloQuadro = nullptr;
    report::Element* lbTituloColuna = nullptr;
    report::Element* lbInscritos = nullptr;
    // The three heading lines of each amount column, top to bottom.
    std::array<std::array<report::Element*, 3>, 6> cabecalhos{};
    // The rules at the left of columns 2 to 6.
    std::array<report::Element*, 5> divisorias{};

private:
    void cabecalhoDoTipo(int tipo);
};

} // namespace tavrin
