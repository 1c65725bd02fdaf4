#pragma once
// The work rows of the LOA reports the emission screen owns, rebuilt from
// the proposal values (VL_PROPOSTA) of the budget year before each run:
// summaries by classification (REL 107, 109, 111 to 117), revenue beside
// expense (REL 118), the chart rows (119, 120), revenue and expense per
// source (L09) and the index statements (122, 124, 125, 126, L17, L18).
// Every builder honours the print scope (the managing unit is a bound
// value) and replaces the operator's rows of its code, and only those, in
// one transaction.
//
// The revenue summary (report 06) is built in memory: the shared table
// TBRECFOR carries no operator and other screens fill and empty it.
//
//   PrepararRelatorioLOA(banco, pedido);   // every ticked report of the run
#include "planning/EmissaoLOA.h"
#include "report/Chart.h"
#include "report/RowSource.h"

#include <memory>

namespace tavrin {

namespace db {
class Database;
}

// "Manutenção das Tabelas": every TBREL01 row of the operator goes.
inline const QString kMsgManutencaoTabelas = QStringLiteral("Manutenção das tabelas concluída com sucesso!");
void manutencaoTabelasLOA(db::Database& banco, const QString& operador);

// Rebuilds the rows of every ticked report and chart of the run, in the
// screen's order; the maintenance option first (then it is cleared).
// Throws std::runtime_error naming an appropriation whose action is not
// registered, before anything of the run is printed.
void PrepararRelatorioLOA(db::Database& banco, PedidoEmissaoLOA& pedido);

// The rows of one report or chart code ("107", "109", "111".."120", "122",
// "124".."126", "L09", "L17", "L18"); unknown codes do nothing.
void gerarRelatorioLOA(db::Database& banco, const QString& rel, const PedidoEmissaoLOA& pedido);

// REL L09: the row that takes the lines whose source has no row of its own.
inline const QString kFonteSemLinhaL09 = QStringLiteral("--");
inline const QString kDescFonteSemLinhaL09 = QStringLiteral("FONTES SEM CADASTRO OU INATIVAS");

// The revenue summary of report 06: CODIGO, FONTE, VALORANO1PPA,
// VALORANO1PPA_RED and DESCR, by code and source. Per revenue line, one row
// per source at its full code and one total row (FONTE "---") per code level
// (full code, then 8, 7, 6, 4, 3, 2 and 1 digits padded with zeros); a level
// equal to the one before is counted once. Deductions lower VALORANO1PPA_RED.
std::shared_ptr<report::MemoryRowSource> resumoReceitaLOA(db::Database& banco, const PedidoEmissaoLOA& pedido);

// The pie of a chart over the operator's rows of REL 119 ("1", revenue) or 120 ("2", expense).
inline const QString kTituloGraficoDespesas = QStringLiteral("Comparativo das Despesas por Categorias Econômicas ");
inline const QString kTituloGraficoReceitas = QStringLiteral("Comparativo das Receitas por Fonte de Recursos ");
report::ChartSpec graficoLOA(db::Database& banco, const QString& modoReceitaDespesa, const QString& operador);

// The LOA years from 2022 on use the revenue and source coding of that year.
bool codificacao2022(const QString& anoLOA);

} // namespace tavrin
