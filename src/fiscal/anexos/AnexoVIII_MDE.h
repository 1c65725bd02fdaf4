#pragma once
// Anexo VIII of the RREO, "Demonstrativo das Receitas e Despesas com
// Manutenção e Desenvolvimento do Ensino – MDE" (report 207): the tax
// revenue the constitutional 25 % is measured on, the additional revenue
// for education, the FUNDEB receipts and expense with the 60 % on teachers'
// pay, the MDE expense by stage with the deductions, the total for the
// limit and its percentage, the other education expense, the restos a
// pagar and the cash of the FUNDEB and salário-educação accounts.
//
//   ContextoAnexo c = contextoAnexoAtual(banco);
//   ResultadoAnexoVIII r = GerarRREO_AnexoVIII_MDE(banco, c, EdicaoRREO::E2019);
//   sessaoRREO().valores().anexoVIII = r.valores;
//
// One builder reads its edition from a table of lines (edicaoAnexoVIII):
// each line names its group (TIPO), number, caption and how its amounts are
// made, from a handful of kinds. The 2019 table is the base, the 2018 one
// its differences (the municipality's ITR, no investment yields of the FNDE
// and convênio resources, the complement under "17580121", no line 31 and
// two cash adjustments), the 2020 one the 2019 lines with commitments of
// TPMETA above '1' only. What the lines read is read once, in a few grouped
// statements, before any line is made.
//
// Columns by group: revenue lines VALOR02 = VALOR04 the forecast, VALOR06
// the revenue up to the competência, VALOR07 its percentage; expense lines
// VALOR01 initial and VALOR02 updated appropriation, VALOR03 committed and
// VALOR04 its percentage, VALOR05 liquidated and VALOR06 its percentage,
// VALOR07 the restos a pagar não processados of the last bimester; single
// values in VALOR07; the restos a pagar and cash groups VALOR04 and VALOR07.
// Rows "22", "23" and "28" carry committed and paid in VALOR09 and VALOR10;
// rows "37" and "38" carry the committed-based and paid-based figures of
// their line in VALOR09 and VALOR10 (VALOR01 and VALOR02 left 0).
//
// The run also replaces TBINFOR_REORGF.VL_FUNDEB by the amount liquidated
// with the Complementação da União (função 12, fontes 114 and 115), in the
// same transaction as the rows: a failed run changes neither.
#include "fiscal/anexos/EdicoesRREO.h"
#include "fiscal/anexos/MolduraAnexo.h"
#include "fiscal/anexos/ValoresRREO.h"

#include <QStringList>
#include <vector>

namespace tavrin {

// Where a term of a line takes its amount.
enum class OrigemMDE {
    Receita,                  // forecast and revenue of the STN prefix `texto`, kind `numero` (1 the revenue,
                              // 3 its deduction for the FUNDEB)
    Aplicacao,                // forecast and revenue of the prefix `texto` in the fontes `lista`, net of deductions
    CotaITR,                  // a fifth of the forecast of the municipality's ITR and its FUNDEB deductions
    Parametro,                // the TBINFOR_REORGF amount `texto`
    Celula,                   // VALOR`numero` of the row `texto` made before, as stored
    Cem,                      // 100
    Ingresso,                 // revenue (kind 1) of the STN prefix `texto`
    PagoFundeb,               // gross payments of the FUNDEB fontes: `numero` 1 budget, 2 restos a pagar
    PagoSalarioEducacao,      // gross payments from the salário-educação accounts, as PagoFundeb
    AplicacaoSalarioEducacao, // investment yields received in the salário-educação accounts
    Conciliacao,              // reconciliation items of the month on the accounts of TPESPECIAL `numero`
};

struct TermoMDE {
    OrigemMDE origem = OrigemMDE::Parametro;
    QString texto;
    int numero = 1;
    QStringList lista;
    int sinal = 1;
};

enum class CalculoMDE {
    Zeros,         // every amount 0
    Receita,       // the forecast and revenue of its terms
    SomaReceitas,  // forecast and revenue of the rows of its terms (Celula), with their signs
    Despesa,       // the expense of its filter
    SomaDespesas,  // the rows `linhas` added up, the percentages of the sums
    Valor,         // VALOR07 the sum of its terms, or its percentage of the sum of `divisor`
    DoisValores,   // VALOR04 the sum of its terms, VALOR07 that of `termos07`
    LimiteMDE,     // expense for the limit: liquidated (committed, paid) of `linhas` 1 and 2 less line 3's VALOR07
    PercentualMDE, // `linhas` 1 (the limit line) over the revenue of `linhas` 2, each of its three figures
};

// Função 12 and the subfunções (or all but them), in the fontes (empty: any).
struct FiltroDespesaMDE {
    QStringList subfuncoes;
    bool excetoSubfuncoes = false;
    QStringList fontes;
};

// The figures the simplified summary reads, each set from one line.
enum class EntregaMDE {
    Nenhuma,
    BaseComplementacao,  // VALOR06 (the Complementação da União received)
    FUNDEB60,            // VALOR05 (teachers' pay liquidated)
    PercentualFUNDEB60,  // VALOR07
    ComplementacaoUniao, // VALOR07 (VL_FUNDEB)
    TotalLimite,         // VALOR07
    PercentualMDE,       // VALOR07
};

struct LinhaEdicaoAnexoVIII {
    QString tipo, referencia1, sit;
    QString desc1; // "{ANO_ANTERIOR}" and "{ANO_ATUA}" take the parameters' texts
    CalculoMDE calculo = CalculoMDE::Zeros;
    std::vector<TermoMDE> termos;
    std::vector<TermoMDE> termos07; // DoisValores
    std::vector<TermoMDE> divisor;  // Valor as a percentage
    FiltroDespesaMDE filtro;
    QStringList linhas;
    bool restosPeloPago = false; // SomaDespesas: VALOR07 by the last-bimester rule over the lines' payments
    EntregaMDE entrega = EntregaMDE::Nenhuma;
    bool gravaVlFundeb = false; // VL_FUNDEB is computed right after this line, for the lines below
};

struct EdicaoAnexoVIII {
    EdicaoRREO edicao = EdicaoRREO::E2019;
    std::vector<LinhaEdicaoAnexoVIII> linhas; // in SEQUENCIA order
    // Only commitments whose TPMETA is above '1' (as text) count (2020).
    bool soMetaAcimaDe1 = false;
    // The investment yields of the salário-educação accounts up to the
    // competência (not 2018: the whole year in the database).
    bool aplicacaoAteCompetencia = true;
    // Their deduction side takes only reversals of the revenue itself
    // (2018 and 2019); from 2020 also the deductions.
    bool aplicacaoSoEstornos = true;
};

// The lines of 2018, 2019 and 2020.
const EdicaoAnexoVIII& edicaoAnexoVIII(EdicaoRREO e);

struct ResultadoAnexoVIII {
    LinhasAnexo linhas;
    ValoresAnexoVIII valores;
    Currency vlFundeb; // what the run stores in TBINFOR_REORGF.VL_FUNDEB
    int consultas = 0; // statements run on the year database
};

// The rows and values of an edition's table (2021 comes as another table),
// computed and not written.
ResultadoAnexoVIII montarAnexoVIII(db::Database& banco, const ContextoAnexo& c, const EdicaoAnexoVIII& e);
// Computes the edition's rows and replaces the operator's rows of report
// 207 and VL_FUNDEB in one transaction.
ResultadoAnexoVIII GerarRREO_AnexoVIII_MDE(db::Database& banco, const ContextoAnexo& c, EdicaoRREO e);

} // namespace tavrin
