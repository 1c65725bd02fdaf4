#pragma once
// The year keeps the limits a city's accounts are judged by: after every
// commitment and receipt of the year (and the fiscal additions, with their
// fontes covered), what the health minimum, the education minimum and the
// FUNDEB's professionals' share still lack is committed in December on
// appropriations of their own fonte (211 in função 10, 111 on basic
// education, the FUNDEB's 70 % fonte 112 on teachers' pay), each liquidated
// and left to pay, aiming at a share drawn for the year (health 16 to 22 %,
// education 26 to 30 %, FUNDEB 72 to 80 %). The fontes' coverage that runs
// afterwards collects what these appropriations take, which raises the
// bases: the amounts are worked out for that. Internal to the generator.
#include "ModeloAno.h"

#include <cstdint>

namespace tavrin::db {
class Database;
class Transaction;
} // namespace tavrin::db

namespace tavrin::gerador {

struct ResumoGeracao;

void cumprirLimites(const ModeloAno& m, db::Database& banco, db::Transaction& t, std::uint64_t semente,
                    ResumoGeracao& r);

} // namespace tavrin::gerador
