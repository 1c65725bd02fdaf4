#pragma once
// What the education annex of 2021 reads of the new FUNDEB, written after
// the rest of the fiscal year with a chance source of its own: the
// Complementação da União VAAT received in fonte 118 and the investment
// yields of fontes 118, 119, 151 and 152 with their forecasts; education
// appropriations and commitments in fontes 118 and 119 (personnel and
// other expense of subfunção 365, capital of 361), one commitment of the
// application modality 71; and restos a pagar of education of fontes 111 to
// 115 from earlier years, liquidated, paid and cancelled in part. Internal
// to the generator.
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
