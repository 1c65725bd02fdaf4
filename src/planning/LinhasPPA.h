#pragma once
// The expense work rows of the PPA annexes: the plan's expense (DESPESA)
// grouped by action, macro-objective, function, subfunction or the full
// functional-programmatic key, one report code (REL) per annex, with the
// columns of TBDESPFOR and the registry descriptions the layouts print.
//
// Like the revenue rows of PrepararRelatorioPPA, these rows are built in
// memory for the run that prints them, never in the shared TBDESPFOR: that
// table carries no operator, and the LOA emission and the monthly update
// empty and refill it for their own reports.
//
//   auto linhas = PrepararDespesaPPA(banco, kRelDespesaAcaoPPA);
#include "report/RowSource.h"

#include <cstdint>
#include <optional>

#include <memory>

namespace tavrin {

namespace db {
class Database;
}

inline const QString kRelDespesaAcaoPPA = QStringLiteral("001");            // by action, with the action type
inline const QString kRelProgramasMacroobjetivoPPA = QStringLiteral("003"); // actions under their macro-objective
inline const QString kRelMacroobjetivosPPA = QStringLiteral("004");         // by macro-objective
inline const QString kRelFuncaoSubfuncaoPPA = QStringLiteral("005");        // by function and subfunction
inline const QString kRelFuncionalProgramaticaPPA = QStringLiteral("006");  // function/subfunction/programme/action
inline const QString kRelFuncaoPPA = QStringLiteral("007");                 // by function

// Rows with the columns REL, CODIGO, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA,
// ACAO, VALOR1PPA .. VALOR4PPA (the summed VL_ANO_01 .. VL_ANO_04) and the
// descriptions DESCR_ACAO, DESCR_FUNCAO, DESCR_SUBFUNCAO, DESCR_PROGRAMA,
// DESCR_MACRO (null when the code is not registered), ordered as the annex
// reads them: by CODIGO (then ACAO for '003'), and for '006' by function,
// subfunction, programme and action. An unknown code gives no rows.
std::shared_ptr<report::MemoryRowSource> PrepararDespesaPPA(db::Database& banco, const QString& rel);

// The macro-objective part of a code: the programme's MACROOBJETIVO with six
// digits and "0000", or "0000000000" when the programme is not registered.
QString codigoMacroobjetivoPPA(const std::optional<std::int64_t>& macroobjetivo);

} // namespace tavrin
