#pragma once
// The whole table of save rules: the registries', the treasury's and the
// execution's. The month's import and the generator's check walk it over
// every row; each window calls conferirRegras() on its own table.
#include "registries/RegrasGravacao.h"

namespace tavrin::regras {

// The rules of the execution's tables: decrees, commitments and their
// annulments, liquidations and their reversals, restos a pagar and their
// liquidations and cancellations, reallocations.
const std::vector<RegraGravacao>& regrasExecucao();

// The refusal of the one rule `nome` of the execution's table: a field's
// exit asks the rule the save asks.
std::optional<FalhaRegra> conferirRegraExecucao(const QString& nome, const ContextoRegra& contexto,
                                                const LinhaRegra& linha);

// Every rule of every table, registries first.
const std::vector<RegraGravacao>& tabelaRegrasGravacao();

} // namespace tavrin::regras
