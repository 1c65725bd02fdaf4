#pragma once
// "BALANÇO ORÇAMENTÁRIO - CONSOLIDADO POR FUNÇÃO,SUBFUNÇÃO" and its restos a
// pagar form: the função line in bold with its code, each subfunção under it
// indented; the totals add the função lines only.
#include "reports/execucao/BalancoOrcamentarioSistn.h"

namespace tavrin {

class TQr_Emi_balanco_orcamentario_despesas_funcao_subfuncao_SISTN : public BalancoOrcamentarioSistn {
public:
    explicit TQr_Emi_balanco_orcamentario_despesas_funcao_subfuncao_SISTN(bool restos);
};

} // namespace tavrin
