#pragma once
// "BALANÇO ORÇAMENTÁRIO - CONSOLIDADO POR CATEGORIA ECONÔMICA" and its restos
// a pagar form: one line per level key of the natureza da despesa, the
// description indented by the key's level; the totals add the category
// lines only, so each amount counts once.
#include "reports/execucao/BalancoOrcamentarioSistn.h"

namespace tavrin {

class TQr_Emi_balanco_orcamentario_despesas_categoria_economica_SISTN : public BalancoOrcamentarioSistn {
public:
    explicit TQr_Emi_balanco_orcamentario_despesas_categoria_economica_SISTN(bool restos);
};

} // namespace tavrin
