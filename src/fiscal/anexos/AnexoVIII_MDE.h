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
// TPMETA above '1' only. The 2021 table (the FUNDEB of Lei 14.113/2020: 108
// rows in sixteen groups) has its own columns, below. What the lines read is
// read once, in a few grouped statements, before any line is made.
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
// Columns of 2021: revenue VALOR03 the forecast (a), VALOR06 the revenue
// (b); expense VALOR01 updated appropriation (c), VALOR02 committed (d),
// VALOR03 liquidated (e), VALOR04 paid (f), VALOR06 restos a pagar não
// processados (g); single values in VALOR06; the indicator, surplus, limit,
// restos and cash groups as their lines say. VALOR07 is always 0. Where a
// line reads "d ou e" it takes the committed amount when BM_FIM is a
// December, the liquidated one otherwise.
//
// Up to 2020 the run also replaces TBINFOR_REORGF.VL_FUNDEB by the amount liquidated
// with the Complementação da União (função 12, fontes 114 and 115), in the
// same transaction as the rows: a failed run changes neither.
#include "fiscal/anexos/EdicoesRREO.h"
#include "fiscal/anexos/MolduraAnexo.h"
#include "fiscal/anexos/ValoresRREO.h"

#include <QStringList>
#include <array>
#include <functional>
#include <optional>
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
    ReceitaFonte,             // forecast of the managing unit (kind 1) and revenue (kind 1) of the prefix `texto`
                              // in the fontes `lista` (empty: any fonte)
    PagoFontes,               // gross payments in the fontes `lista`: `numero` 1 budget, 2 restos a pagar
    Restos,                   // restos a pagar of função 12 (not modality 71) in the fontes `lista`: `numero` 1
                              // opening balance, 2 liquidated, 3 paid, 4 cancelled, up to the competência
};

struct TermoMDE {
    OrigemMDE origem = OrigemMDE::Parametro;
    QString texto;
    int numero = 1;
    QStringList lista;
    int sinal = 1;
    int parte = 0;        // revenue terms: 0 forecast and revenue, 1 the forecast only, 2 the revenue only
    int colunaFimAno = 0; // Celula: the column read when BM_FIM is a December (0: `numero`)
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
    // From 2021:
    Colunas,          // each VALORnn the sum of its terms `colunas`[nn - 1]
    DespesaExecutada, // committed, liquidated, paid and restos a pagar of its filter in VALOR01 to VALOR04
    MinimoAlemFundeb, // per revenue column: 5 % of the rows `linhas` plus 25 % of the rows `linhas2`, rounded once
    Indicador,        // `linhas` {base, expense}: required `taxa` % of the base's revenue, applied "d ou e" of the
                      // expense line, less its VALOR06, and its share of the base
    NaoAplicado,      // `linhas` {receipts, expense lines...}: `taxa` % of the receipts, receipts less "d ou e"
    Superavit,        // `colunas` 1 to 5; (t) at most (q) when `limitaT`; VALOR06 = max(0, r − s − u)
    AplicacaoMinima,  // `linhas` {base}: `taxa` % of the base's revenue, the applied `termos`, their share
    RestosPagar,      // the restos a pagar of the fontes `filtro.fontes`: (z), (aa), (ab), (ac), (z − ab − ac)
};

// Função 12 and the subfunções (or all but them), in the fontes (empty: any).
struct FiltroDespesaMDE {
    QStringList subfuncoes;
    bool excetoSubfuncoes = false;
    QStringList fontes;
    bool excetoFontes = false;
    std::function<bool(const QString& ndesp)> natureza; // empty: any nature
    bool semModalidade71 = false;                       // characters 3 and 4 of the nature other than "71"
    bool soMetaAcimaDe1 = false;                        // only commitments whose TPMETA is above '1' (as text)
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
    // 2021: VALOR04 and VALOR06 of an indicator line, or of the limit line 33.
    Indicador2021_1,
    Indicador2021_2,
    Indicador2021_3,
    AplicacaoMDE2021,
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
    QStringList linhas2;                          // MinimoAlemFundeb
    std::array<std::vector<TermoMDE>, 7> colunas; // Colunas, Superavit
    int taxa = 0;                                 // Indicador, NaoAplicado, AplicacaoMinima
    bool limitaT = false;                         // Superavit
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
    // The columns of 2021 (the lines' SIT as the table gives them).
    bool colunas2021 = false;
};

// The lines of 2018, 2019, 2020 and 2021.
const EdicaoAnexoVIII& edicaoAnexoVIII(EdicaoRREO e);

struct ResultadoAnexoVIII {
    LinhasAnexo linhas;
    ValoresAnexoVIII valores;
    std::optional<Currency> vlFundeb; // what the run stores in TBINFOR_REORGF.VL_FUNDEB (not from 2021)
    int consultas = 0;                // statements run on the year database
};

// The rows and values of an edition's table (2021 comes as another table),
// computed and not written.
ResultadoAnexoVIII montarAnexoVIII(db::Database& banco, const ContextoAnexo& c, const EdicaoAnexoVIII& e);
// The 2021 table (AnexoVIII_2021.cpp).
EdicaoAnexoVIII montarEdicaoAnexoVIII2021();
// Computes the edition's rows and replaces the operator's rows of report
// 207 and (up to 2020) VL_FUNDEB in one transaction.
ResultadoAnexoVIII GerarRREO_AnexoVIII_MDE(db::Database& banco, const ContextoAnexo& c, EdicaoRREO e);

} // namespace tavrin
