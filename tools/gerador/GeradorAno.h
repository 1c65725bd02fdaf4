#pragma once
// Writes a whole municipal exercise into an empty year database: managing
// units, órgãos, the budget classification, creditors with valid CPF/CNPJ,
// bank and retention accounts, the budget law with its appropriations,
// decrees and reallocations, commitments of every element with their
// liquidations, payments with retentions, annulments and reversals, revenue
// receipts by source, extra-budget movements, transfers, opening balances and
// the restos a pagar of the year before. Every row obeys the rules the entry
// forms enforce (a commitment within its appropriation's free balance,
// liquidations within the commitment, payments within the liquidation,
// numbers inside their work group's block), and one seed always gives the
// same database. Used by tests (the small preset) and benchmarks.
//
//   db::Database& banco = BancoAno();            // an empty year database
//   ResumoGeracao r = gerarAno(banco, ParametrosGeracao::pequeno(7));
//
// Everything is written in one transaction: a failure leaves the database
// as it was.
#include "core/Contexto.h"
#include "core/Currency.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <map>

namespace tavrin::db {
class Database;
}

namespace tavrin::gerador {

struct ParametrosGeracao {
    std::uint64_t semente = 1;
    // Movement rows wanted (commitments, liquidations, annulments, reversals
    // and tbCaixa rows together); the year written comes close to it.
    int movimentos = 400;
    int ano = 2021;
    // All secretariats of a city, or the five órgãos of a small one.
    bool cidadeCompleta = false;
    // Also what the fiscal annexes read (ReceitasFiscaisAno.h): further
    // codes of the 2018-2021 chart, deductions, amendment transfers, capital
    // revenue and the previous exercise; with them, what the budget-balance
    // annexes read (DespesasFiscaisAno.h).
    bool receitasFiscais = false;

    static ParametrosGeracao pequeno(std::uint64_t semente = 1); // a few hundred movements
    static ParametrosGeracao grande(std::uint64_t semente = 1);  // about 300,000 movements
};

struct ResumoGeracao {
    std::map<QString, std::int64_t> linhasPorTabela;
    std::int64_t movimentos = 0; // rows of the movement tables
    std::int64_t linhas = 0;     // every row written
};

// The version of tbReceita under which the year's codes carry the STN
// codes of the 2018 to 2021 editions: the revenue edition the program runs
// by default (VersaoReceita), and the edition the year's forecast and
// multi-year plan rows name (VERSAO_REC). Every collected code also has a row
// under version 1, linked to itself.
inline constexpr int kVersaoReceitaFiscal = kVersaoReceitaPadrao;
// The edition of the fontes (TBFONTE.VERSAO) of the years 2018 to 2021 the
// generator writes.
inline constexpr int kVersaoFonteGerada = 2;
// The exercises the generator writes: those of the fontes of edition
// kVersaoFonteGerada and of the revenue chart of 2018 to 2021. A year from
// 2022 (the fontes 500 to 899) is refused.
inline constexpr int kPrimeiroAnoGerado = 2018, kUltimoAnoGerado = 2021;

// Called now and then with the rows written so far and the day reached.
using Progresso = std::function<void(std::int64_t linhas, int diaDoAno)>;

// `banco` must hold an empty year database at the current schema version
// whose control row is of `p.ano`; a year outside kPrimeiroAnoGerado to
// kUltimoAnoGerado, or fewer than 100 movements, throws
// std::invalid_argument before anything is written.
ResumoGeracao gerarAno(db::Database& banco, const ParametrosGeracao& p, const Progresso& progresso = {});

} // namespace tavrin::gerador
