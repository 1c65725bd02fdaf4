#pragma once
// The Balanço Financeiro (relatorio 2), A4 landscape: the ingressos on the
// left half, the dispêndios on the right, each with the current and the
// previous exercise; the numbered groups and the totals highlighted.
#include "statements/dcasp/layouts/RelatorioDCASP.h"

namespace tavrin {

class TQr_Balanco_Financeiro : public RelatorioDCASP {
public:
    TQr_Balanco_Financeiro();
};

} // namespace tavrin
