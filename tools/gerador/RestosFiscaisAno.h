#pragma once
// What the RREO restos a pagar and summary annexes read besides the
// ordinary execution, written after the fiscal revenue with a chance
// source of its own: restos of the chamber (PODER '1') inscribed two years
// back in the intra-budget modality 91, restos of modality 91 in an
// executive órgão, a processed resto left negative by a payment reversal
// beside a positive one of the same exercise,
// cancellations liquidated and not before and after the middle of the year
// (June), payments of restos with a reversal and one after June; and
// revenue of credit operations and of asset sales under capital codes
// (STN "21" and "22" in the fiscal chart), collected and forecast, each on
// a revenue account of its own. Internal to the generator.
#include "ModeloAno.h"

namespace tavrin::db {
class Database;
class Transaction;
} // namespace tavrin::db

namespace tavrin::gerador {

struct ResumoGeracao;

// Codes of the credit-operation and asset-sale revenue.
inline const char* const kReceitaOperacaoCredito = "2112010100";
inline const char* const kReceitaAlienacao = "2213010100";

void gravarRestosFiscais(const ModeloAno& m, db::Database& banco, db::Transaction& t, std::uint64_t semente,
                         ResumoGeracao& r);

// The opening of the balances the year's movements draw on besides the
// banks, each an opening row against the net-equity converter as the
// opening form writes it: the processed restos a pagar of the suppliers'
// liability (by work group, fonte and detail) before 2021 (from 2021 on the
// journal opens them from the restos register itself, and an opening row
// would book them twice), the short-term part of the contracted debt the
// restos of its amortisation pay, and the tax dívida ativa the year
// collects. So no liability the year pays ends in debit and no receivable it
// collects in credit. After every row of the year.
void gravarAberturasPatrimoniais(const ModeloAno& m, db::Database& banco, db::Transaction& t, ResumoGeracao& r);

} // namespace tavrin::gerador
