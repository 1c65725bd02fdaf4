#pragma once
// The execution of each commitment as the execution reports compute it:
// annulled (tbEstornoEmp), paid (gross VL_EMP of the budget payments of
// tbCaixa, net of their reversals) and liquidated (tbLiquidacao net of
// tbEstornoLiq), each counted up to a cut-off. They come as one grouped
// sub-select by NEMP over a union of the movement rows, seeded with the
// commitment numbers the report lists so that each of them has its line
// (zero sums when it has no movement); the report joins it on the number:
//
//   db::Params p;
//   sql = "select e.*, " + colunasExecucao("s", false) + " from " +
//         somasExecucao({"TBEMPENHO", "NEMP", "DATA between :inicio and :fim"}, corte, false, p) +
//         " s join TBEMPENHO e on e.NEMP = s.NEMP where ...";
//
// One pass over each movement table and a sort: no per-row sub-select and
// no outer join on a sum, which the database would scan again for each row.
#include "db/Database.h"
#include "report/RowSource.h"

#include <QDate>
#include <QString>
#include <optional>

namespace tavrin {

// Up to a date (inclusive), or, without one, up to a competência: MMAA <=
// the competência compared as text, which orders the months within the one
// year a year database holds (month 00, the opening, first).
struct CorteExecucao {
    std::optional<QDate> data;
    QString competencia; // MMAAAA
};

// The commitment numbers the sums must cover: `coluna` of the rows of
// `tabela` that `condicao` keeps (its values bound by the caller).
struct SementeSomas {
    QString tabela, coluna, condicao;
};

// The grouped sub-select: NEMP, VL_ANULADO, VL_PAGO and, with `liquidado`, VL_LIQUIDADO.
QString somasExecucao(const SementeSomas& semente, const CorteExecucao& corte, bool liquidado, db::Params& params);
// "s.VL_ANULADO, s.VL_PAGO[, s.VL_LIQUIDADO]" for the alias of the sub-select.
QString colunasExecucao(const QString& alias, bool liquidado);

// ACAO + "." + NDESP + "." + FONTE of a commitment row, as the lists print it.
QString funcionalEmpenho(const report::Row& r);

} // namespace tavrin
