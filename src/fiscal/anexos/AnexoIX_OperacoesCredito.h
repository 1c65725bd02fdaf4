#pragma once
// RREO Anexo IX, "DEMONSTRATIVO DAS RECEITAS DE OPERAÇÕES DE CRÉDITOS E
// DESPESAS DE CAPITAL": the revenue of credit operations (STN codes "21")
// beside the capital expense of the year, for the golden rule of CF art.
// 167, III. Nothing is written to a report table: every amount is a bound
// sum over the year database (ConsultarValor), computed once when the
// layout is made and printed by it.
//
//   const EdicaoAnexoIX& e = edicaoAnexoIX(ano);
//   ValoresAnexoIX v = calcularAnexoIX(banco, e, entradaAnexosIXeXI(contexto, ctx().AnoExercicio));
//
// The two editions differ as a table: 2018 prints the capital expense as
// one group with liquidated and restos a pagar columns and the result as
// revenue minus expense (a - d), bounding reallocations and payments by the
// competência and everything else by AN_FIM; later years print the groups
// 4, 44, 45 and 46 without those columns and the result as expense minus
// revenue (d - a), everything bounded by AN_FIM. Months compare as MMAAAA
// text inside the one exercise of the database.
#include "core/Currency.h"
#include "fiscal/anexos/MolduraAnexo.h"

#include <QString>
#include <QStringList>
#include <map>
#include <vector>

namespace tavrin {

inline const QString kTituloAnexoIX =
    QStringLiteral("DEMONSTRATIVO DAS RECEITAS DE OPERAÇÕES DE CRÉDITOS E DESPESAS DE CAPITAL");

// What the sums of Anexos IX and XI read.
struct EntradaAnexosIXeXI {
    QString ano;         // AnoExercicio: the budget-law year
    QString anFim;       // AN_FIM: the months are summed up to it
    QString bmFim;       // BM_FIM: its month "12" is the last bimester
    QString competencia; // CompetenciaAtual
};
EntradaAnexosIXeXI entradaAnexosIXeXI(const ContextoAnexo& c, const QString& anoExercicio);

struct EdicaoAnexoIX {
    QString classe;           // the layout
    QStringList grupos;       // prefixes of the nature of expense, the whole capital group first
    bool liquidadasERestos;   // the liquidated and restos a pagar columns
    bool receitaMenosDespesa; // the result (a - d); otherwise (d - a)
    bool limiteCompetencia;   // reallocations and payments bounded by the competência (not AN_FIM)
};
// 2018, then every later year.
const std::vector<EdicaoAnexoIX>& edicoesAnexoIX();
// The edition printed for the exercise year ("2018" the first, any other the second).
const EdicaoAnexoIX& edicaoAnexoIX(const QString& ano);

struct DespesaCapitalIX {
    Currency dotacao;   // d
    Currency empenhado; // e
    Currency liquidado; // L (2018)
    Currency pago;      // P (2018, not printed)
    Currency restos;    // RP (2018): e - L in the last bimester when P and L stay below e
};

struct ValoresAnexoIX {
    Currency previsao;  // a
    Currency realizada; // b
    std::map<QString, DespesaCapitalIX> grupos;
    int consultas = 0;

    const DespesaCapitalIX& capital() const { return grupos.at(QStringLiteral("4")); }
    // The golden-rule line: the first column (a - d or d - a), the second
    // (b - e or e - b) and the balances ((a - b) - (d - e) or its opposite).
    Currency resultadoPrevisto(const EdicaoAnexoIX& e) const;
    Currency resultadoRealizado(const EdicaoAnexoIX& e) const;
    Currency resultadoSaldo(const EdicaoAnexoIX& e) const;
};

// The sums run through dmRelFinanceiro (made over `banco` for their time when
// there is none).
ValoresAnexoIX calcularAnexoIX(db::Database& banco, const EdicaoAnexoIX& e, const EntradaAnexosIXeXI& entrada);

} // namespace tavrin
