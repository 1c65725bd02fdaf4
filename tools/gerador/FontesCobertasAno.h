#pragma once
// What pays for each fonte the year appropriates: a city's law appropriates
// a fonte within what it forecasts to collect in it and the cash of it the
// exercise opens with, and a resto a pagar is inscribed "with cash" only
// while the fonte's opening cash covers it. The fiscal additions
// appropriate fontes (own health resources, the FUNDEB's VAAT complement)
// beyond their forecasts: this step gives each such fonte the forecast,
// the monthly receipts and the bank that cover it, and marks the restos of
// a fonte beyond its opening cash as inscribed without it. Internal to the
// generator.
#include "ModeloAno.h"

#include <cstdint>

namespace tavrin::db {
class Database;
class Transaction;
} // namespace tavrin::db

namespace tavrin::gerador {

struct ResumoGeracao;

// A fonte's final appropriation (law, credits and reallocations, less the
// annulments), its forecast net of deductions, the cash its banks open the
// exercise with and its collection net of reversals and deductions, as the
// check reads them. A credit opened on the excess of collection is covered
// by that excess: what covers a fonte is the larger of its forecast and its
// collection, with its opening cash.
inline constexpr const char* kSqlCoberturaPorFonte = R"(
select x.FONTE, sum(x.DOTADO), sum(x.PREVISTO), sum(x.ABERTURA), sum(x.ARRECADADO) from (
  select d.FONTE, d.VL_LEIATUAL + coalesce(d.VL_SUP, 0) + coalesce(d.VL_ESP, 0) + coalesce(d.VL_EXT, 0)
         + coalesce(d.VL_REMANDEB, 0) - coalesce(d.VL_ANU, 0) - coalesce(d.VL_REMANCRED, 0) DOTADO,
         0 PREVISTO, 0 ABERTURA, 0 ARRECADADO
    from TBLOADESPESAS d where d.ANOLOA = :ano
  union all
  select f.FONTE, 0, iif(f.TIPO_LANC = 1, f.VL_LEIATUAL, -f.VL_LEIATUAL), 0, 0 from TBLOARECEITA f
   where f.ANOLOA = :ano
  union all
  select c.TPPAGO, 0, 0, c.VALOR, 0 from TBCAIXA c join TBPCONTAS p on p.CODIGO = c.CODCONTA
   where c.RD = 0 and c.OE = 0 and p.TIPOCONTA = '1'
  union all
  select c.TPPAGO, 0, 0, -c.VALOR, 0 from TBCAIXA c join TBPCONTAS p on p.CODIGO = c.CHAVE
   where c.RD = 0 and c.OE = 0 and p.TIPOCONTA = '1'
  union all
  select c.TPPAGO, 0, 0, 0, iif(coalesce(c.TIPO_LAN_REC, 1) > 1, -1, 1) * iif(c.TPLANCAMENTO = 1, c.VALOR, -c.VALOR)
    from TBCAIXA c where c.RD = 1 and c.OE = 1 and c.CODRECEITA is not null) x
 where x.FONTE is not null
 group by x.FONTE
 order by x.FONTE)";

// The restos a pagar inscribed with cash ('N'), by fonte and inscription,
// with the balance they open with.
inline constexpr const char* kSqlRestosComDisponibilidade = R"(
select FONTE, ANO, NEMP, coalesce(VALOR_RP_P, 0) + coalesce(VALOR_RP_NP, 0) from TBRESTOSAPG
 where INSC_SEM_DISPONIB = 'N'
 order by FONTE, ANO, NEMP)";

// `arrecadar`: what a fonte collects besides, whatever room its forecast and
// opening cash leave (the December top-up of a minimum, paid from the city's
// own taxes of the year).
void cobrirFontes(const ModeloAno& m, db::Database& banco, db::Transaction& t, std::uint64_t semente, ResumoGeracao& r,
                  const std::map<QString, Currency>& arrecadar = {});

} // namespace tavrin::gerador
