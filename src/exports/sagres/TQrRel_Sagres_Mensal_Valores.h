#pragma once
// "Resumo dos Valores de Geração SAGRES Mensal": the eight amounts of the
// period of "Conferência Mensal", from the row of report 598
// (linhasConferenciaSagres, ConferenciaSagres.h).
#include "report/PageFrame.h"

#include <QDate>

namespace tavrin {

inline const QString kTituloSagresMensalValores = QStringLiteral("Resumo dos Valores de Geração SAGRES Mensal");

class TQrRel_Sagres_Mensal_Valores : public report::FramedReport {
public:
    // `competencia` as the working context holds it (MMAAAA); the period
    // as the window's two dates gave it. The heading shows what the row
    // sums: from the first of the start date's month to the end date.
    TQrRel_Sagres_Mensal_Valores(std::shared_ptr<const report::RowSource> linhas, const QString& competencia,
                                 const QDate& inicio, const QDate& fim);
};

} // namespace tavrin
