#pragma once
// What the health minimum, the education minimum and the FUNDEB's
// professionals' share still lack once every commitment and receipt of the
// year is written (the fiscal additions too, with their fontes covered) —
// the year's own plans of the bound resources aim above each, so this is
// seldom anything — is committed in December on appropriations of their own
// fonte (211 in função 10, 111 on basic education, the FUNDEB's 70 % fonte
// 112 on teachers' pay), each liquidated, up to a point and a half above the
// minimum. The fontes' coverage that runs afterwards collects what these
// appropriations take, which raises the bases: the amounts are worked out
// for that. Internal to the generator.
//
//   cobrirFontes(m, banco, t, semente, r, cumprirLimites(m, banco, t, r));
#include "ModeloAno.h"

#include <cstdint>

namespace tavrin::db {
class Database;
class Transaction;
} // namespace tavrin::db

namespace tavrin::gerador {

struct ResumoGeracao;

// Answers what the coverage must collect of the city's own taxes: the
// health and education top-ups by fonte (the FUNDEB's is worked out on the
// room its fonte has).
std::map<QString, Currency> cumprirLimites(const ModeloAno& m, db::Database& banco, db::Transaction& t,
                                           ResumoGeracao& r);

} // namespace tavrin::gerador
