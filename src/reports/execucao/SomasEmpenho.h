#pragma once
// The execution of each commitment as the execution reports compute it,
// joined to a commitment query as grouped sub-selects: annulled (tbEstornoEmp),
// paid (gross VL_EMP of the budget payments of tbCaixa, net of their
// reversals) and liquidated (tbLiquidacao net of tbEstornoLiq), each counted
// up to a cut-off.
//
//   db::Params p;
//   sql = "select e.*, " + colunasExecucao(true) + " from TBEMPENHO e " + juncoesExecucao("e", corte, true, p) + ...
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

// VL_ANULADO, VL_PAGO and, with `liquidado`, VL_LIQUIDADO (zero when none).
QString colunasExecucao(bool liquidado);
// The left joins of those sums on the commitment alias `e`.
QString juncoesExecucao(const QString& e, const CorteExecucao& corte, bool liquidado, db::Params& params);

// ACAO + "." + NDESP + "." + FONTE of a commitment row, as the lists print it.
QString funcionalEmpenho(const report::Row& r);

} // namespace tavrin
