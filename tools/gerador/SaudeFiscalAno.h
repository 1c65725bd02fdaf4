#pragma once
// What the health annex (RREO Anexo XII) reads besides the ordinary
// execution, written with the fiscal revenue and a chance source of its
// own: the execution of the health restos a pagar of the three exercises
// before the year, and the organic law's percentage 15,00. The health
// spending of own tax resources (fonte 211), its Covid expense among it, is
// the year's own (ExecucaoAno::planejarVinculadas), and so are the ICMS
// relief (LC 87/96) and the other constitutional compensations it collects.
// Internal to the generator.
#include "ModeloAno.h"

namespace tavrin::db {
class Database;
class Transaction;
} // namespace tavrin::db

namespace tavrin::gerador {

struct ResumoGeracao;

void gravarSaudeFiscal(const ModeloAno& m, db::Database& banco, db::Transaction& t, std::uint64_t semente,
                       ResumoGeracao& r);

} // namespace tavrin::gerador
