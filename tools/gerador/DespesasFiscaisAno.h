#pragma once
// What the RREO budget-balance and function-table annexes read besides the
// ordinary execution, written with the fiscal revenue: the first three
// levels of the national revenue list for the year's STN codes; the
// categories 3, 4 and 9 of the nature registry with their groups, a group
// 99 among them; intra-budget (modality 91) appropriations twinned on the
// patronal contributions, committed and partly liquidated in December; a
// December commitment in a function without appropriation; and the part of
// the supplementary decrees funded by the previous year's surplus
// (VALOR_SF, half of each, taken from its excess or annulment share). New commitments take the next number of their work group's
// block, so the year keeps the rules of the entry forms. Internal to the
// generator.
#include "ModeloAno.h"

namespace tavrin::db {
class Database;
class Transaction;
} // namespace tavrin::db

namespace tavrin::gerador {

struct ResumoGeracao;

void gravarDespesasFiscais(const ModeloAno& m, db::Database& banco, db::Transaction& t, ResumoGeracao& r);

} // namespace tavrin::gerador
