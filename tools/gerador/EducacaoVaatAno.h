#pragma once
// What the education annex of 2021 reads of the new FUNDEB, written after
// the rest of the fiscal year with a chance source of its own: the
// investment yields of fontes 118, 119, 151 and 152 with their forecasts;
// one FUNDEB commitment of the application modality 71, a small share of
// what the FUNDEB received; and restos a pagar of education of fontes 111
// to 115 from earlier years, liquidated, paid and cancelled in part. The
// VAAT complement itself (fontes 118 and 119), received and spent, is the
// year's own (ExecucaoAno::planejarVinculadas). Internal to the generator.
#include "ModeloAno.h"

namespace tavrin::db {
class Database;
class Transaction;
} // namespace tavrin::db

namespace tavrin::gerador {

struct ResumoGeracao;

void gravarEducacaoVaat(const ModeloAno& m, db::Database& banco, db::Transaction& t, std::uint64_t semente,
                        ResumoGeracao& r);

} // namespace tavrin::gerador
