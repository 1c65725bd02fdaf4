#pragma once
// "Resumo de geração dos arquivos para o Sagres": per kind of SAGRES file,
// the records the last run wrote and, for the movement files, their total,
// from the generation counters (ContadoresSagres.h). The kinds no writer
// counts show 0.
#include "exports/sagres/ContadoresSagres.h"
#include "report/PageFrame.h"

namespace tavrin {

inline const QString kTituloSagresResumo = QStringLiteral("Resumo de geração dos arquivos para o Sagres");
inline const QString kPerguntaResumoSagres =
    QStringLiteral("Deseja imprimir o relatório de resumo de geração dos arquivos ?");

class TQrRel_Sagres_Resumo : public report::FramedReport {
public:
    // The counters as they stand when the print is made.
    explicit TQrRel_Sagres_Resumo(const ContadoresSagres& contadores);
};

} // namespace tavrin
