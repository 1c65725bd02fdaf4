#pragma once
// The execution of the commitments up to the competência, read in one
// grouped statement and counted under each commitment's own class, for the
// annexes that keep sums of their own by class:
//
//   abrir(kSqlEmpenhos);   // field 0 NEMP, field 5 VALOR
//   const auto porEmpenho = somarEmpenhos<Somas>(q, 5, [&]() -> Somas& { return classes[chaveDaLinha(q)]; });
//   abrir(kSqlMovimentosEmpenhos);   // bound :competencia
//   somarMovimentosEmpenhos(q, porEmpenho);
//
// Somas has empenhado, anulado, liquidado, estornado, pago and
// pagoEstornado.
#include "core/Currency.h"
#include "db/Query.h"

#include <cstdint>
#include <unordered_map>

namespace tavrin {

// 1 annulments, 2 liquidations, 3 their reversals, 4 payments, 5 reversed
// payments, by commitment, up to :competencia.
inline const QString kSqlMovimentosEmpenhos = QStringLiteral(R"(
select 1, EMPENHO, sum(VALOR) from TBESTORNOEMP where MMAA <= :competencia group by EMPENHO
union all
select 2, EMPENHO, sum(VALOR) from TBLIQUIDACAO where MMAA <= :competencia group by EMPENHO
union all
select 3, EMPENHO, sum(VALOR) from TBESTORNOLIQ where MMAA <= :competencia group by EMPENHO
union all
select 3 + TPLANCAMENTO, NEMP, sum(VL_EMP)
  from TBCAIXA
 where RD = 2 and OE = 1 and TPLANCAMENTO in (1, 2) and NEMP is not null and MMAA <= :competencia
 group by TPLANCAMENTO, NEMP)");

// Adds the commitments of an open statement (field 0 the number, field
// `valor` the amount) to the sums `classe` gives for the current row, and
// answers where each number went.
template <class Somas, class Classe>
std::unordered_map<std::int64_t, Somas*> somarEmpenhos(db::Query& q, int valor, Classe classe)
{
    std::unordered_map<std::int64_t, Somas*> porEmpenho;
    for (; !q.eof(); q.next()) {
        Somas& s = classe();
        s.empenhado += q.field(valor).asCurrency();
        porEmpenho[q.field(0).asInteger()] = &s;
    }
    return porEmpenho;
}

// Adds the rows of an open kSqlMovimentosEmpenhos to the sums of their
// commitments; rows of other commitments are passed over.
template <class Somas>
void somarMovimentosEmpenhos(db::Query& q, const std::unordered_map<std::int64_t, Somas*>& porEmpenho)
{
    for (; !q.eof(); q.next()) {
        const auto it = porEmpenho.find(q.field(1).asInteger());
        if (it == porEmpenho.end())
            continue;
        Somas& s = *it->second;
        const Currency valor = q.field(2).asCurrency();
        switch (q.field(0).asInt()) {
        case 1:
            s.anulado += valor;
            break;
        case 2:
            s.liquidado += valor;
            break;
        case 3:
            s.estornado += valor;
            break;
        case 4:
            s.pago += valor;
            break;
        default:
            s.pagoEstornado += valor;
            break;
        }
    }
}

} // namespace tavrin
