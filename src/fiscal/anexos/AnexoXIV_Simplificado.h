#pragma once
// Anexo XIV of the RREO, "Demonstrativo Simplificado do Relatório Resumido
// da Execução Orçamentária" (report 209): one row per line of the summary,
// keyed by REFERENCIA1 ("01.00" .. "24.00", no "22.00"), in SEQUENCIA order
// (60 rows in 2021 and 2020, 58 in 2019, 56 in 2018), TIPO the section
// ("0001" .. "0012") and VALOR01..VALOR04 its amounts (every other column
// empty).
//
//   ContextoAnexo c = contextoAnexoAtual(banco);
//   ResultadoAnexoXIV r = GerarAnexoXIV(banco, c, EdicaoRREO::E2021);
//
// The builder sums the budget balance (sections 1 and 2) and the capital
// accounts (16.00, 17.00, 20.00, 21.00) itself; every other line copies
// the values the annexes it summarises handed over: Anexo III (current net
// revenue), IV (pension fund), VI (results), VII (restos a pagar), VIII
// (education) and XII (health). Those values must be the ones of this
// entity and this period: a group computed for another period, or never
// computed, is computed again by its own builder first (when it has one;
// a group that cannot be computed reads as zero).
//
// Revenue of credit operations (16.00) and of asset sales (20.00) is
// selected by the national code (CODIGOSTN of the revenue chart's version)
// beginning with "21" and "22", as every other annex selects revenue.
#include "fiscal/anexos/EdicoesRREO.h"
#include "fiscal/anexos/MolduraAnexo.h"
#include "fiscal/anexos/ValoresRREO.h"

#include <vector>

namespace tavrin {

struct LinhaEdicaoAnexoXIV {
    QString referencia1, tipo, desc1;
};

struct EdicaoAnexoXIV {
    EdicaoRREO edicao = EdicaoRREO::E2021;
    std::vector<LinhaEdicaoAnexoXIV> linhas;
    // 05.01 .. 05.03 with the adjusted RCLs (2020 on); otherwise 05.00 alone.
    bool rclAjustada = true;
    // 08.00 is the primary result and 09.00 the nominal one (2020 on);
    // otherwise the other way round.
    bool primarioPrimeiro = true;
    // The committed pension expense has its own lines 06.02 and 07.02 (2019 on).
    bool previdenciaEmpenhada = true;
    // The pension result takes the committed expense when the competência
    // is a December (2020 on); otherwise always the liquidated one.
    bool resultadoPrevidenciarioEmpenhadoEmDezembro = true;
    // Lines 13.00 .. 15.00 from the three FUNDEB indicators of 2021;
    // otherwise 14.00 the 60 % minimum and 15.00 the Union's complement.
    bool educacao2021 = true;
};

const EdicaoAnexoXIV& edicaoAnexoXIV(EdicaoRREO e);

// The report codes whose values the summary reads.
const std::vector<int>& produtoresAnexoXIV();

struct ResultadoAnexoXIV {
    LinhasAnexo linhas;
    std::vector<int> recalculados; // report codes whose builders this run ran first
    int consultas = 0;             // statements run on the year database by the summary itself
};

// The rows from the given hand-over values, computed and not written.
ResultadoAnexoXIV montarAnexoXIV(db::Database& banco, const ContextoAnexo& c, EdicaoRREO e, const ValoresRREO& valores);
// Brings every value the summary reads to this period (running the builders
// of the stale ones through the annex table), then replaces the operator's
// rows of the report code.
ResultadoAnexoXIV GerarAnexoXIV(db::Database& banco, const ContextoAnexo& c, EdicaoRREO e,
                                int relatorio = kRelatorioAnexoXIV);

} // namespace tavrin
