#pragma once
// The appropriations touched by decrees in the current exercise: each one's
// classification, initial dotation (the law value of the exercise year),
// updated dotation after decrees and reallocations, and the percentage
// supplemented.
//
//   TQrRel_DotacoesSuplementadasExercicioCorrente r;
//   r.setRows(consultaDotacoesSuplementadas(banco, exercicio));  r.exercicio = exercicio;
#include "report/PageFrame.h"
#include "report/RowSource.h"

#include <memory>

namespace tavrin {

namespace db {
class Database;
}

// One row per appropriation with any decree, in classification order:
// CLASSIFICACAO ("02001.04.122.0002.2001.3390300000.001"), DOTACAO_INICIAL,
// DOTACAO_ATUALIZADA and PERCENTUAL (0 when the initial dotation is 0).
std::shared_ptr<report::MemoryRowSource> consultaDotacoesSuplementadas(db::Database& banco, const QString& exercicio);

class TQrRel_DotacoesSuplementadasExercicioCorrente : public report::FramedReport {
public:
    TQrRel_DotacoesSuplementadasExercicioCorrente();
    QString exercicio; // the second header line: "Exercício: " + exercicio
};

} // namespace tavrin
