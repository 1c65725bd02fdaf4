#pragma once
// What the education annex reads besides the rest of the fiscal year,
// written after it with a chance source of its own: the bank accounts of
// the FUNDEB fontes (112, 113) marked TPESPECIAL 1 and those of the
// salário-educação and other education resources (190) marked 9, December
// reconciliation items of kinds 1, 2 and 4 on them. (The FUNDEB's Covid
// expense, TPMETA '1', is the year's own.) Internal to the generator.
#include "ModeloAno.h"

namespace tavrin::db {
class Database;
class Transaction;
} // namespace tavrin::db

namespace tavrin::gerador {

struct ResumoGeracao;

void gravarEducacaoFiscal(const ModeloAno& m, db::Database& banco, db::Transaction& t, std::uint64_t semente,
                          ResumoGeracao& r);

} // namespace tavrin::gerador
