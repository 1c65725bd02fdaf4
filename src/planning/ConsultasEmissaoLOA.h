#pragma once
// The rows each LOA report prints, read back for the operator with the
// descriptions of their codes joined (DESCR, null when the registry has
// none): the consolidated annexes, the function annex by sphere, revenue
// beside expense, the QDD appropriations (collapsed to the modality when
// asked) and the macro-objectives with their programmes.
#include "planning/EmissaoLOA.h"
#include "report/RowSource.h"

#include <memory>

namespace tavrin {

namespace db {
class Database;
}

// TBREL01 rows of the report for the operator, in the report's order,
// with DESCR (and for 109 DESCR_FUNCAO, DESCR_SUBFUNCAO, DESCR_PROGRAMA; for
// 118 DESCR_RECEITA and DESCR_FUNCAO).
std::shared_ptr<report::MemoryRowSource> consultaRel01EmissaoLOA(db::Database& banco, const RelatorioLOA& r,
                                                                 const PedidoEmissaoLOA& pedido);

// The appropriations of the year under the scope, ordered by ORGAO, FUNCAO,
// SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, with DESCR_ORGAO, PODER,
// DESCR_ACAO and DESCR_NDESP. With ateModalidade the appropriations of one
// action and one modality (first four digits of NDESP) become one row with
// NDESP = the modality + "000000", their sum, and SEQUENCIA and FONTE empty.
std::shared_ptr<report::MemoryRowSource> consultaQDDLOA(db::Database& banco, const PedidoEmissaoLOA& pedido);

// Macro-objective CODIGO, DESCRICAO, programme CODIGO_1, DESCR and
// VL_PROGRAMA (the programme's proposal of the year, whole entity); the
// scope narrows the programmes listed, not their sums.
std::shared_ptr<report::MemoryRowSource> consultaMacroObjetivoLOA(db::Database& banco, const PedidoEmissaoLOA& pedido);

} // namespace tavrin
