#pragma once
// "RESUMO DA DESPESA POR AÇÃO/FONTE/NAT. DESPESA": per órgão (a page each),
// função, subfunção and fonte, the naturezas with their total line and their
// service types; the fonte, subfunção and função totals add the natureza
// lines, the órgão and grand totals the appropriation and the service types.
#include "reports/execucao/BaseResumoSiops.h"

namespace tavrin {

class TQr_Emi_Rel_ConsolidadoSIOPE : public BaseResumoSiops {
public:
    TQr_Emi_Rel_ConsolidadoSIOPE();

private:
    Oito funcao_{}, subfuncao_{}, fonte_{};
};

} // namespace tavrin
