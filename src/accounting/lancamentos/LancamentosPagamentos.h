#pragma once
// The payment entries: commitment payments (tbCaixa RD 2 OE 1) post three
// control pairs and settle the liability their liquidation recognised
// against the bank account; restos-a-pagar payments (RD 2 OE 2 with
// NEMP_RP) post the pairs of the universal rules of event 21 (processed) or
// 22 (not processed), the rules' placeholder 111110200 standing for the bank
// account and their liability 213110199 for the one of the element.
// Reversals post the same pairs with debit and credit exchanged.
#include "accounting/lancamentos/TabelaElementos.h"

#include <QString>

namespace tavrin {

struct GeracaoMes;
struct RegistroPatrimonial;

void gerarLancamentosPagamentos(GeracaoMes& g);
void gerarLancamentosPagamentoRPProcessados(GeracaoMes& g);
void gerarLancamentosPagamentoRPNaoProcessados(GeracaoMes& g);

} // namespace tavrin
