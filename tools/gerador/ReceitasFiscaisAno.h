#pragma once
// What the fiscal statements read besides the ordinary execution, written
// after it with a chance source of its own (so the rest of the year is the
// same for one seed): besides the collected codes, one code per family the
// annexes name under the chart of the 2018 to 2021 editions (tbReceita
// VERSAO kVersaoReceitaFiscal); deductions of kinds 4 and 5 and their
// reversals, and the FUNDEB ones (kind 3, 20 % of each base's receipts of
// the month) once the year's receipts are all written; transfers of
// parliamentary amendments ('3110', '3120'); the months of the previous
// exercise (and a few of the one before it) in tbReceitaExercAnt, each
// FUNDEB base with its deduction; the FUNDEB deduction forecast; and the
// pension-fund órgão and the periods of December in TBINFOR_REORGF.
// Internal to the generator.
#include "ModeloAno.h"

namespace tavrin::db {
class Database;
class Transaction;
} // namespace tavrin::db

namespace tavrin::gerador {

struct ResumoGeracao;

// The share of a base's receipts (FPM, ICMS, LC 87/96, LC 61/89, ITR, IPVA)
// a city deducts for the FUNDEB: 20 %, to the nearest cent.
Currency vintePorCento(Currency base);
// Whether a code of STN code `stn` (kVersaoReceitaFiscal) is one of those
// bases.
bool baseDoFundeb(const QString& stn);
// The share (percent) of a month's receipts of a code, in the fonte it is
// collected in, that its other deductions (of investment yields, of the ISS)
// may take: a tenth for those codes, none for the others.
int deducaoAlemDoFundeb(const QString& codigo);

void gravarReceitasFiscais(const ModeloAno& m, db::Database& banco, db::Transaction& t, std::uint64_t semente,
                           ResumoGeracao& r);

// Each month's FUNDEB deduction of every base the year collects, 20 % of
// its receipts net of their reversals, some reversed in part (booked with
// that much more): written once every receipt of the year is.
void gravarDeducoesFundeb(const ModeloAno& m, db::Database& banco, db::Transaction& t, std::uint64_t semente,
                          ResumoGeracao& r);

} // namespace tavrin::gerador
