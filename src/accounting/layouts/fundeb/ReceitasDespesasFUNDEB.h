#pragma once
// "RECEITAS E DESPESAS COM O FUNDEB": the FUNDEB resources 112 to 115 up to
// the competência, written as tbRel_Contabil rows of relatorio 130 for the
// operator (another operator's rows stay), read back by
// TQr_Receitas_Despesas_FUNDEB in the order TIPO, SEQUENCIA:
//
//   TIPO "0" opening balance of each FUNDEB bank account (VALOR03, before
//   1 January); "1" budget receipts by revenue code and "2" extra-budget
//   receipts by account (VALOR03 up to the month, VALOR02 in the month and
//   the one before it); "3" one row per commitment (VALOR01 committed less
//   annulled, VALOR02 liquidated less reversed, VALOR03 paid less reversed,
//   up to the month); "4" extra-budget expenses by account, as "2"; "5"
//   closing balance (before the next month).
//
// SEQUENCIA counts every source row read, in reading order, and a row takes
// the count of the source row that created it.
#include "accounting/layouts/fundeb/PedidoDemonstrativo.h"
#include "report/RowSource.h"

#include <memory>

namespace tavrin {

namespace db {
class Database;
}

inline constexpr int kRelReceitasDespesasFundeb = 130;

// Answers the number of rows written.
int GerarReceitasDespesasFUNDEB(db::Database& banco, const PedidoDemonstrativo& pedido,
                                int relatorio = kRelReceitasDespesasFundeb);
// The operator's rows, in print order.
std::shared_ptr<report::MemoryRowSource> consultaReceitasDespesasFUNDEB(db::Database& banco, const QString& operador,
                                                                        int relatorio = kRelReceitasDespesasFundeb);

} // namespace tavrin
