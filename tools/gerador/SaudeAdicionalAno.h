#pragma once
// What the rest of the health annex (RREO Anexo XII) reads, written with
// the fiscal revenue and a chance source of its own: SUS agreement
// receipts (17181011) and the yields of SUS money (13210011) under the
// resources 214 and 215, a health-service receipt (1630011), and in the
// exercises up to 2019 the rural land tax (ITR, 1112011); função-10
// commitments of fonte 214 and a função-12 commitment of fonte 211 (the
// expense not counted in the minimum); restos a pagar of função 10, fonte
// 211, of earlier exercises, cancelled in part liquidated ('S') and not
// ('N'). Internal to the generator.
#include "ModeloAno.h"

namespace tavrin::db {
class Database;
class Transaction;
} // namespace tavrin::db

namespace tavrin::gerador {

struct ResumoGeracao;

void gravarSaudeAdicional(const ModeloAno& m, db::Database& banco, db::Transaction& t, std::uint64_t semente,
                          ResumoGeracao& r);

} // namespace tavrin::gerador
