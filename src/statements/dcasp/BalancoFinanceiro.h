#pragma once
// Statement 2, the Balanço Financeiro: receipts of the year beside its
// payments, each side in the current and the previous exercise (VALOR01 /
// VALOR02 on the left, VALOR03 / VALOR04 on the right). The four numbered
// groups (budget, transfers, extra-budget, balances) add up to TOTAL (V) on
// the left and TOTAL (X) on the right; the breakdown rows between them,
// the bank accounts, the years of restos a pagar and the extra-budget
// accounts included, are printed and never added.
//
// Every amount comes from one grouped read of each year's journal; the
// generated rows from one listing per group and year.
#include "core/Competencia.h"
#include "core/Currency.h"
#include "statements/dcasp/DemonstracoesDCASP.h"

#include <vector>

namespace tavrin {

// The restos a pagar the year would inscribe if it closed now: what is
// committed less what is paid, shown as inscription while the competência
// is not December (0 in December, when the journal holds the inscription).
Currency InscricaoRPEstimada(const Competencia& competencia, Currency empenhado, Currency pago);

// The rows of relatorio 2 (throws on any failure).
std::vector<LinhaDemonstracao> GerarBalancoFinanceiroDCASP(ContextoDemonstracao& c);

// The caption of a chart account in the detail rows: the first character
// as stored, the rest in lower case (descriptions shorter than five
// characters as stored).
QString legendaContaBalancoFinanceiro(const QString& descricao);

} // namespace tavrin
