#pragma once
// The guidelines-law remittance of 2020 (ldo.xml): the programmes of the plan
// with their first indicator and the budget-year goal of each action, then
// ten blocks taken from the LDO annexes kept in tbLDO (risks, annual goals,
// the previous year's goals, compared goals, net worth, asset disposal, the
// pension regime's revenue and expense, its projection, revenue waivers and
// the expense-expansion margin).
//
// Every tbLDO value is placed by a table of element -> (report, grupo,
// SEQUENCIA, column): a row the table lacks gives 000 for its elements, never
// another row's value.
//
//   GerarSIAI_LDO_XML_2020(banco, pasta, dados);  // PeriodoLoaInvalido, FalhaArquivo
#include "db/Database.h"
#include "exports/siai/AnexosLdo.h"
#include "exports/siai/PpaXML_2020.h"
#include "exports/siai/RemessaXML.h"

#include <vector>

namespace tavrin {

// Writes <pasta>/ldo.xml; nothing is left behind by a run that fails.
void GerarSIAI_LDO_XML_2020(db::Database& banco, const QString& pasta, const DadosRemessa& dados);

// Block 08 from the rows of report 77: 76 positions, three values each.
void GerarSIAI_LDO_ReceitasDespesasRPPS_XML_2020(RemessaXML& remessa, const std::vector<LinhaLdo>& linhas77);

} // namespace tavrin
