#pragma once
// The parts the SAGRES check prints share: the title and the date of the
// page header, and for the daily and the monthly check totals the unit and
// competência lines of their page-starting group and the eight amounts of
// a row of report 598 or 599 (VALOR01 to VALOR08, each under the name of
// its movement).
#include "report/PageFrame.h"

namespace tavrin {

// The print's title in the frame and as its document name, and today's
// date under the page number.
void iniciarImpressaoSagres(report::FramedReport& r, const QString& titulo);

// "Código da Unidade Gestora:" UND_GESTORA and "Competência:" `competencia`
// from y (mm); answers the y under them.
double montarUnidadeCompetenciaSagres(report::Band& b, double y, const QString& competencia);

// `titulo` with `coluna` as the heading of the amounts, then "Empenho"
// VALOR01 to "Estorno de Retenção" VALOR08, from y (mm); answers the y
// under them.
double montarValoresSagres(report::Band& b, double y, const QString& titulo, const QString& coluna);

// Where the amounts stand (mm from the band's left edge).
inline constexpr double kColunaValorSagres = 110, kLarguraValorSagres = 40;

} // namespace tavrin
