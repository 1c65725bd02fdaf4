#pragma once
// The invoice date's rules of a liquidation, of a commitment's
// (TBLIQUIDACAO) and of a restos a pagar's (TBLIQUIDACAO_RP) alike: what
// leaving the invoice-date field refuses. An invoice of a month before the
// competência only warns: no rule refuses it.
#include "registries/RegrasGravacao.h"

namespace tavrin::regras {

// DATANF after DATA.
std::optional<FalhaRegra> notaFiscalAposLiquidacao(const LinhaRegra& l);

// DATANF of a year below DATA's minus five (`anoSemData` minus five while
// the row has no DATA; nothing is tested when that is 0 too).
std::optional<FalhaRegra> notaFiscalAnoMinimo(const LinhaRegra& l, int anoSemData = 0);

// The rules of a restos a pagar liquidation (TBLIQUIDACAO_RP).
std::vector<RegraGravacao> regrasLiquidacaoRestos();

} // namespace tavrin::regras
