#pragma once
// The budget revenue entries: every receipt or deduction of revenue (tbCaixa
// RD 1 OE 1) posts the pairs of the rules of event 2 that meet its STN code:
// a receipt the universal rules, then the rules of the longest REFERENCIA
// that begins its code; a deduction (TIPO_LAN_REC above 1) every rule from
// the first of REFERENCIA "9" on, or, without such a rule, those of its code.
// Each pair is a journal document of its own (DIARIO_FIN). A row none of
// whose pairs moves its bank account is gathered for the rebuild's answer.
#include "core/Currency.h"

#include <QString>
#include <map>
#include <set>
#include <utility>

namespace tavrin {

class FontesLancamentos;
struct GeracaoMes;

void gerarLancamentosReceitaOrcamentaria(GeracaoMes& g);

// What the year's budget revenue leaves on each account of `contas`, by
// managing unit: its credits there less its debits, as the pairs above post
// them ({account, unit} -> amount; only the accounts it moves).
std::map<std::pair<QString, QString>, Currency> creditosDaReceitaNasContas(const FontesLancamentos& f, int ano,
                                                                           const std::set<QString>& contas);

} // namespace tavrin
