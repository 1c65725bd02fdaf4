#pragma once
// The commitment and annulment entries: every commitment posts four pairs of
// budget-control accounts (classes 5, 6 and 8) and, for the elements 36, 39
// and 52, a contract-control pair (classes 7 and 8); its annulments post the
// same pairs with debit and credit exchanged. A fixed table, not the event
// rules.
#include "accounting/lancamentos/ParLancamento.h"

namespace tavrin {

struct EmpenhoFonte;
struct GeracaoMes;
struct UnidadeLancamento;

// The columns every line of a commitment-based document shares: managing
// unit, CLASSIFIC_DO and the MSC values (FP and DC come per line).
ParLancamento parDoEmpenho(const EmpenhoFonte& e, const UnidadeLancamento& u);
// The commitment number as its texts carry it, seven digits.
QString numeroEmpenho(int nemp);

void gerarLancamentosEmpenhos(GeracaoMes& g);
void gerarLancamentosAnulacaoEmpenhos(GeracaoMes& g);

} // namespace tavrin
