#pragma once
// The rows the planning report layouts print: the PPA revenue rolled up
// through the levels of the revenue code (Annex I), the LOA revenue and
// expense summaries (Anexo II) and the revenue or expense history (evolution
// annexes). Each answers the rows in memory, with the description of each
// code joined in DESCR (null when the code is not registered).
//
// The PPA revenue rows are built in memory instead of in the shared work
// table TBRECFOR: that table carries no operator, holds the collected
// revenue the economic-category statement reads, and is emptied whole by
// whoever fills it.
#include "db/Database.h"
#include "report/Report.h"
#include "report/RowSource.h"

#include <memory>

namespace tavrin {

// The rows of a query with bound parameters, in memory under the query's column names.
std::shared_ptr<report::MemoryRowSource> linhasDaConsulta(db::Database& banco, const QString& sql,
                                                          const db::Params& p = {});

// Columns CODIGO, DESCR, VALORANO1PPA .. VALORANO4PPA and VALORANO1PPA_RED ..
// VALORANO4PPA_RED, one row per code level in code order: each PPA revenue
// of the version in use adds its four yearly values (kind 1) or subtracts
// them from the deductions (any other kind) at its full code and at its
// prefixes of 8, 7, 6, 4, 3, 2 and 1 digits padded with zeros.
std::shared_ptr<report::MemoryRowSource> PrepararRelatorioPPA(db::Database& banco, const QString& versaoReceita);

// The PPA Annex I ready to send out: the layout over the plan's revenue,
// or the empty-report page when the plan has no revenue of the version.
std::unique_ptr<report::Report> relatorioAnexoIPPA(db::Database& banco, const QString& versaoReceita);

// The TBRECFOR rows by code with DESCR from tbReceita of the version.
std::shared_ptr<report::MemoryRowSource> consultaResumoReceitaAnexoII(db::Database& banco,
                                                                      const QString& versaoReceita);
// The TBREL01 rows of the code and operator by REL, TIPO, SIT with DESCR from tbNDesp.
std::shared_ptr<report::MemoryRowSource> consultaResumoDespesaAnexoII(db::Database& banco, const QString& rel,
                                                                      const QString& operador);
// The TBRECEITAANTLOA rows of one kind ("01" revenue, "02" expense) by code.
std::shared_ptr<report::MemoryRowSource> consultaHistoricoLOA(db::Database& banco, const QString& tipo);

// Revenue code as the reports print it: "1112500100" -> "1.1.1.2.50.0.1.00".
QString mascaraReceita(const QString& codigo);

} // namespace tavrin
