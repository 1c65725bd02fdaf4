#pragma once
// The entries of the treasury's own movements (tbCaixa): extra-budget
// expenses and their control pairs, extra-budget revenue, and transfers
// between accounts; and the columns every cash row's lines share.
#include "accounting/lancamentos/ParLancamento.h"
#include "accounting/lancamentos/RegrasEventos.h"

namespace tavrin {

struct CaixaFonte;
struct ContaFonte;
struct GeracaoMes;
struct UnidadeLancamento;

// The date, kind (2 for a reversal), managing unit and MSC PO of a cash
// row's lines.
ParLancamento parDaCaixa(const CaixaFonte& c, const UnidadeLancamento& u);
// The account a rule's placeholder 111110200 stands for: the bank account's
// PCASP account, or the cash account 111110100 for an account without a bank
// number ("000000000000").
QString contaDoBanco(const ContaFonte& banco);

void gerarLancamentosDespesaExtra(GeracaoMes& g);
void gerarLancamentosReceitaExtra(GeracaoMes& g);
void gerarLancamentosTransferencias(GeracaoMes& g);

} // namespace tavrin
