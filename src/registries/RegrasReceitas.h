#pragma once
// The save rules of the revenue codes as the rows that name them hold them:
// a revenue account of the chart ("2 - Receita") and a budget revenue
// receipt name an analytic code, never a synthetic level of the revenue
// table (ACEITA 'N', or tied to an STN nature that takes no posting), which
// the journal and the MSC cannot carry; and a revenue code is tied to an STN
// code the national table has. The revenue codes are read in the revenue
// version of the exercise (versaoReceitaDoExercicio: a year's own from 2022).
//
//   if (auto f = regras::conferirRegras(regras::regrasReceitas(), "TBCAIXA", contexto, linha)) recusar(f->mensagem);
#include "registries/RegrasGravacao.h"

#include <QString>

namespace tavrin {

// %1 the revenue code, %2 the revenue version: a level of the table.
QString msgReceitaSintetica(const QString& codigo, int versao);
// %1 the revenue code, %2 its STN code, which is a level of the national table.
QString msgReceitaNaturezaSintetica(const QString& codigo, const QString& stn);
// %1 the STN code typed, which the national table lacks.
QString msgCodigoStnInexistente(const QString& stn);

} // namespace tavrin

namespace tavrin::regras {

// The rules of TBPCONTAS (revenue accounts), TBCAIXA (budget revenue
// receipts; a reversal may still undo a receipt made before) and TBRECEITA.
const std::vector<RegraGravacao>& regrasReceitas();

} // namespace tavrin::regras
