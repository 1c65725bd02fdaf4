#pragma once
// "RESUMO POR NAT. DESPESA E TIPO DE SERVIÇO ": per órgão (a page each) the
// naturezas with their total line, and under each its service types.
#include "reports/execucao/BaseResumoSiops.h"

namespace tavrin {

class TQr_Emi_Rel_ConsolidadoSIOPS : public BaseResumoSiops {
public:
    TQr_Emi_Rel_ConsolidadoSIOPS();
};

} // namespace tavrin
