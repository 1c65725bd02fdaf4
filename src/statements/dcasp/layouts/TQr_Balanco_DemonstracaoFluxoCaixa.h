#pragma once
// The Demonstração dos Fluxos de Caixa (relatorio 5), A4 portrait: each
// quadro (TIPO) on a page of its own under its caption; the flow headings
// in bold, the net flows and the totals in bold on grey.
#include "statements/dcasp/layouts/RelatorioDCASP.h"

namespace tavrin {

class TQr_Balanco_DemonstracaoFluxoCaixa : public RelatorioDCASP {
public:
    TQr_Balanco_DemonstracaoFluxoCaixa();

    report::Element* lbTitulo = nullptr;
};

} // namespace tavrin
