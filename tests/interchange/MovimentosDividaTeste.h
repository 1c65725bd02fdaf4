#pragma once
// What the year did to each debt of the register, by its own sums: the
// liquidations of the commitments and restos a pagar that name it (less
// what it owes), their reversals, and the interest rows by their account's
// class (an expense adds, a revenue variation subtracts). Columns ID (the
// debt) and V, one row per movement, for a query to sum by debt.
#include <QString>

namespace tavrin::test {

inline const QString kSqlMovimentosDividas = QStringLiteral(R"(
select e.DIVIDACONSOLIDADA ID, -l.VALOR V from TBLIQUIDACAO l join TBEMPENHO e on e.NEMP = l.EMPENHO
union all
select e.DIVIDACONSOLIDADA, x.VALOR from TBESTORNOLIQ x join TBEMPENHO e on e.NEMP = x.EMPENHO
union all
select r.DIVIDACONSOLIDADA, -l.VALOR from TBLIQUIDACAO_RP l join TBRESTOSAPG r on r.NEMP = l.EMPENHO and r.ANO = l.ANO
union all
select ID_DIVIDA, iif(CONTABIL_PCASP starting with '3', VALOR, -VALOR) from TBJUROS_DIVIDA
 where CONTABIL_PCASP starting with '3' or CONTABIL_PCASP starting with '4')");

} // namespace tavrin::test
