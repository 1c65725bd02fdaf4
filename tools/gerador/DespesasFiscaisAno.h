#pragma once
// What the RREO budget-balance and function-table annexes read besides the
// ordinary execution, written with the fiscal revenue: the first three
// levels of the national revenue list for the year's STN codes; the
// categories 3, 4 and 9 of the nature registry with their groups, a group
// 99 among them; intra-budget (modality 91) appropriations twinned on the
// patronal contributions, committed in December (the settlement of the
// employer's contribution to the city's own pension regime, a few percent
// of what the órgão paid its staff) and partly liquidated; and the part of
// the supplementary decrees funded by the previous year's surplus
// (VALOR_SF, half of each funded by annulling another appropriation, as far
// as its fonte's surplus goes, taken from that annulment). New commitments take the next number of their
// work group's block, so the year keeps the rules of the entry forms.
// Internal to the generator.
#include "ModeloAno.h"

namespace tavrin::db {
class Database;
class Transaction;
} // namespace tavrin::db

namespace tavrin::gerador {

struct ResumoGeracao;

void gravarDespesasFiscais(const ModeloAno& m, db::Database& banco, db::Transaction& t, ResumoGeracao& r);

// The financial surplus the previous exercise left each fonte, as the year
// opens: the cash its banks open with less the restos a pagar inscribed on
// it and the extra-budget liabilities it opens with.
inline constexpr const char* kSqlSuperavitPorFonte = R"(
select x.FONTE, sum(x.V) from (
  select c.TPPAGO FONTE, c.VALOR V from TBCAIXA c join TBPCONTAS p on p.CODIGO = c.CODCONTA
   where c.RD = 0 and c.OE = 0 and p.TIPOCONTA in ('1', '5')
  union all
  select c.TPPAGO, -c.VALOR from TBCAIXA c join TBPCONTAS p on p.CODIGO = c.CHAVE
   where c.RD = 0 and c.OE = 0 and p.TIPOCONTA in ('1', '5')
  union all
  select r.FONTE, -(coalesce(r.VALOR_RP_P, 0) + coalesce(r.VALOR_RP_NP, 0)) from TBRESTOSAPG r) x
 where x.FONTE is not null
 group by x.FONTE
 order by x.FONTE)";

// TBINFOR_REORGF.VL_SUPERAVITI, what the decrees' supplementation by the
// surplus is held to: the surplus of the fontes that have one. After every
// opening row of the year.
void registrarSuperavitAnterior(db::Database& banco, db::Transaction& t);

} // namespace tavrin::gerador
