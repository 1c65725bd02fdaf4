#pragma once
// The budget revenue entries: every receipt or deduction of revenue (tbCaixa
// RD 1 OE 1) posts the pairs of the rules of event 2 that meet its STN code:
// a receipt the universal rules, then the rules of the longest REFERENCIA
// that begins its code; a deduction (TIPO_LAN_REC above 1) every rule from
// the first of REFERENCIA "9" on, or, without such a rule, those of its code.
// Each pair is a journal document of its own (DIARIO_FIN). A row none of
// whose pairs moves its bank account is gathered for the rebuild's answer.
namespace tavrin {

struct GeracaoMes;

void gerarLancamentosReceitaOrcamentaria(GeracaoMes& g);

} // namespace tavrin
