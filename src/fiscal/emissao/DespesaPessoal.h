#pragma once
// The personnel expense of RGF Anexo I ("Demonstrativo da Despesa com
// Pessoal") and of the outside-body files: the liquidations of a month less
// their reversals, for commitments of expense group 1 whose element is in a
// list or meets one of the fixed extra conditions below, of the organs of
// the working context's managing unit and, on request, of the linked fontes
// 410 and 420; on request plus what the previous-year registry
// (TBDESPESAEXERCANT) holds for the month.
//
//   Currency v = CalcularDespesaPessoalMes(banco, true, "052021", " '01' , '03' ", false,
//                                          kCondicaoPessoalC5, {});
//   auto doze = CalcularDespesaPessoalJanela(banco, false, meses, " '11' ", false, {}, {});
//
// Every value travels bound: the month, the managing unit, the elements
// code by code and AN_INICIO in the earlier-payroll condition P. The two
// conditions are only ever the constant texts declared here (anything else
// throws std::invalid_argument): they widen the element test with OR
// branches or narrow it with one AND clause, inside its parenthesis, so the
// group, date, scope and fonte tests hold for every branch.
//
// Scope: a managing unit whose code begins with '1' or 'C' (legislative)
// takes exactly its own organs; any other code, an empty one included,
// every organ whose managing unit begins with neither. A commitment counts
// in the months from its own on (months compared year first).
#include "core/Currency.h"

#include <QString>
#include <array>
#include <vector>

namespace tavrin {

namespace db {
class Database;
}

// The fixed extra conditions of the commitment filter (C1..C7 up to 2020,
// D1, D2, D7, D12 from 2021; S2 the audit court's active personnel line of
// 2019 and 2020), of the registry filter (R) and the payroll month before
// the window (P, bound to AN_INICIO).
extern const QString kCondicaoPessoalS2, kCondicaoPessoalC1, kCondicaoPessoalC2, kCondicaoPessoalC3, kCondicaoPessoalC4,
    kCondicaoPessoalC5, kCondicaoPessoalC6, kCondicaoPessoalC7, kCondicaoPessoalD1, kCondicaoPessoalD2,
    kCondicaoPessoalD7, kCondicaoPessoalD12, kCondicaoPessoalR, kCondicaoPessoalP;

// What the sums read of the working context and the parameters.
struct EscopoDespesaPessoal {
    QString unidadeGestora; // ctx().UnidadeGestora
    QString anInicio;       // TBINFOR_REORGF.AN_INICIO (MMAAAA); empty: P selects nothing
    // The working context's unit and the parameter row's AN_INICIO (empty without a row).
    static EscopoDespesaPessoal atual(db::Database& banco);
};

// One computation's arguments.
struct ComputoJanelaPessoal {
    QString Elementos;
    bool FontesVinculadas = false;
    QString CondicaoEmpenho, CondicaoExercicioAnterior;
};

// One month (MMAAAA). SemExercicioAnterior false adds the registry amount.
Currency CalcularDespesaPessoalMes(db::Database& banco, bool SemExercicioAnterior, const QString& MesAno,
                                   const QString& Elementos, bool FontesVinculadas, const QString& CondicaoEmpenho,
                                   const QString& CondicaoExercicioAnterior);
Currency CalcularDespesaPessoalMes(db::Database& banco, const EscopoDespesaPessoal& escopo, bool SemExercicioAnterior,
                                   const QString& MesAno, const QString& Elementos, bool FontesVinculadas,
                                   const QString& CondicaoEmpenho, const QString& CondicaoExercicioAnterior);
// Several computations of one month, reading the month's rows of each table
// once (one statement per table); one amount per computation, each equal
// to the call above with its arguments.
std::vector<Currency> CalcularDespesaPessoalMes(db::Database& banco, const EscopoDespesaPessoal& escopo,
                                                bool SemExercicioAnterior, const QString& MesAno,
                                                const std::vector<ComputoJanelaPessoal>& computos);

// The same for twelve months at once, one grouped statement per table; each
// month equals the monthly routine's. An empty month key gives 0.
std::array<Currency, 12> CalcularDespesaPessoalJanela(db::Database& banco, const EscopoDespesaPessoal& escopo,
                                                      bool SemExercicioAnterior, const std::array<QString, 12>& meses,
                                                      const QString& Elementos, bool FontesVinculadas,
                                                      const QString& CondicaoEmpenho,
                                                      const QString& CondicaoExercicioAnterior);

// Several computations over the same twelve months, in one pass over each
// table: the commitments marked by every computation's test, the
// liquidations and reversals of the months by commitment and month, and
// the registry's rows marked the same way. Each answer equals that of
// CalcularDespesaPessoalJanela with the computation's arguments.
std::vector<std::array<Currency, 12>>
CalcularDespesaPessoalJanelas(db::Database& banco, const EscopoDespesaPessoal& escopo, bool SemExercicioAnterior,
                              const std::array<QString, 12>& meses, const std::vector<ComputoJanelaPessoal>& computos);

// The limits of the personnel expense over the current net revenue adjusted
// for them (R) with the maximum limit L in percent: IX = L × R / 100,
// X = 0,95 × IX, XI = 0,90 × IX, their percentages L, 0,95 × L, 0,90 × L and
// the DTP's share of R. Kept to four places; rounded only when printed. A
// zero R gives a share of 0. The simplified RGF prints the same figures.
struct LimitesDespesaPessoal {
    Currency despesaTotal, percentualDespesa;                          // VIII
    Currency maximo, prudencial, alerta;                               // IX, X, XI
    Currency percentualMaximo, percentualPrudencial, percentualAlerta; // L, 0,95 L, 0,90 L
};
LimitesDespesaPessoal limitesDespesaPessoal(Currency despesaTotal, Currency rclAjustada, Currency limiteMaximo);

// A managing unit of the legislative power (its code starts with 1 or C).
bool unidadeLegislativa(const QString& unidadeGestora);
// The maximum personnel limit in percent: LIMITE_PESSOAL_MAX of the fiscal
// parameters, or, while it is not filled in (0 or no row), the legal limit
// of the unit's power (LRF art. 20, III: 54 executive, 6 legislative), so a
// year never printed a limit of 0.
Currency limitePessoalMaximo(db::Database& banco, const QString& unidadeGestora);

} // namespace tavrin
