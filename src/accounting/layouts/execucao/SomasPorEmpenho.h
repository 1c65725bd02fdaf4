#pragma once
// The movements of every commitment up to a competência, read in one grouped
// pass over the movement tables and kept in a map by commitment number, so a
// layout that lists commitments looks each one up instead of querying per
// line: annulled (tbEstornoEmp), liquidated net of its reversals
// (tbLiquidacao − tbEstornoLiq), and the gross budget payments (VL_EMP of
// tbCaixa RD 2 OE 1) and their reversals, up to the month and in the month.
//
//   const auto somas = somasPorEmpenho(banco, "032021");
//   const SomasEmpenho s = somas.value(nemp);   // zeros when it has none
#include "core/Currency.h"
#include "db/Database.h"

#include <QHash>
#include <QString>

namespace tavrin {

struct SomasEmpenho {
    Currency anulado, liquidado, pago, estornoPago, pagoMes, estornoPagoMes;
    Currency pagoLiquido() const { return pago - estornoPago; }
    Currency pagoLiquidoMes() const { return pagoMes - estornoPagoMes; }
};

// MMAA up to `competencia` (MMAAAA, compared as text within the year);
// "in the month" is MMAA equal to it.
QHash<qint64, SomasEmpenho> somasPorEmpenho(db::Database& banco, const QString& competencia);
// The same sums as a grouped select to left join on NEMP inside the
// statement that reads a few commitments, so only their movements are read:
// columns NEMP, ANULADO, LIQUIDADO, PAGO, ESTORNADO, PAGO_MES and
// ESTORNADO_MES (null for a commitment without movements); binds :competencia.
QString sqlSomasPorEmpenhoJuntaveis();

} // namespace tavrin
