#pragma once
// What the fiscal statements read besides the ordinary execution, written
// after it with a chance source of its own (so the rest of the year is the
// same for one seed): besides the collected codes, one code per family the
// annexes name under the chart of the 2018 to 2021 editions (tbReceita
// VERSAO kVersaoReceitaFiscal); deductions of kinds 3 to 5 (the FUNDEB
// ones 20 % of their base's receipts of the month) and their reversals;
// transfers of parliamentary amendments ('3110', '3120'); the months of
// the previous exercise (and a few of the one before it) in
// tbReceitaExercAnt; the FUNDEB deduction forecast; and the pension-fund
// órgão and the periods of December in TBINFOR_REORGF. Internal to the
// generator.
#include "ModeloAno.h"

namespace tavrin::db {
class Database;
class Transaction;
} // namespace tavrin::db

namespace tavrin::gerador {

struct ResumoGeracao;

// The share of a base's receipts (FPM, ICMS) a city deducts for the
// FUNDEB: 20 %, to the nearest cent.
Currency vintePorCento(Currency base);

void gravarReceitasFiscais(const ModeloAno& m, db::Database& banco, db::Transaction& t, std::uint64_t semente,
                           ResumoGeracao& r);

} // namespace tavrin::gerador
