#pragma once
// What the health annex (RREO Anexo XII) reads besides the ordinary
// execution, written with the fiscal revenue and a chance source of its
// own: appropriations of own tax resources (fonte 211) in função 10 for
// subfunções 301, 302 and 122, commitments on them of goal type '2' (one
// of type '1', the Covid expense the annex leaves out), some liquidated;
// receipts and forecasts of the ICMS relief (LC 87/96) and of the other
// constitutional compensations; the execution of the health restos a
// pagar of the three exercises before the year; and the organic law's
// percentage 15,00. Internal to the generator.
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
