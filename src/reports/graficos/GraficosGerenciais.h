#pragma once
// The two management charts of the "Gráficos" group, worked out without
// widgets, month by month up to the competência:
//
// - "Evolução da Receita/Despesa": budget revenue collected (net of its
//   cancellations, deductions and deduction reversals) against the month's
//   commitments net of their annulments, for the whole budget or for one
//   revenue or expense code (ten digits) or code group (two digits), with the
//   revenue and expense rows behind them;
// - "Disponibilidade Financeira": cash in bank against the commitments to
//   pay, the processed restos a pagar and the extra-budget consignments, the
//   balance functions read at each month's end.
//
// The series are built in memory for the window; nothing is written to the
// report work table.
//
//   DadosReceitaDespesa d = graficoReceitaDespesa(banco, {"032021", "1", ""});
//   ChartSpec s = especificacaoReceitaDespesa(d);
#include "report/Chart.h"
#include "report/RowSource.h"

#include <memory>

namespace tavrin {

namespace db {
class Database;
}

// What both charts read: the competência (MMAAAA), the revenue version and
// the operator's work groups ("2,3"; empty: all).
struct ContextoGrafico {
    QString competencia;
    QString versaoReceita;
    QString gruposOperador;
};

inline const QString kTituloComparativoArrecadado = QStringLiteral("Comparativo de Valores Arrecadados Orçamentários");
inline const QString kTituloComparativoMensal = QStringLiteral("Comparativo das Receitas Orçamentária Mensal");
inline const QString kTituloDisponibilidade =
    QStringLiteral("Evolução de Disponibilidade de Caixa com Obrigações Financeiras");
inline const QString kSerieReceita = QStringLiteral("RECEITA");
inline const QString kSerieDespesa = QStringLiteral("DESPESA");
inline const QString kEixoPeriodo = QStringLiteral("PERÍODO POR COMPETÊNCIA");
// The values are plotted in reais.
inline const QString kEixoValores = QStringLiteral("VALORES R$");
// The legend's title: its entries are the series over the months.
inline const QString kLegendaGrafico = QStringLiteral("Valores Mês/Ano");

struct DadosReceitaDespesa {
    QString titulo;
    // Grid rows. Revenue: MMAA, CODRECEITA, DESCR, TIPO_LAN_REC, VL_RECEITA,
    // VL_CANCELADO, VL_RETIFICADORA. Expense: MMAA, NDESP, DESCR, VL_EMP,
    // VL_CANCELADO_EMP, VL_PGTO_EMP, VL_EST_PGTO_EMP.
    std::shared_ptr<report::MemoryRowSource> receitas, despesas;
    QStringList meses;                      // "MM/AAAA", January to the competência's month
    std::vector<Currency> receita, despesa; // one per month
    bool mostraReceita = true, mostraDespesa = true;
};

// "Receita e Despesa": the whole budget.
DadosReceitaDespesa graficoReceitaDespesa(db::Database& banco, const ContextoGrafico& c,
                                          const QString& titulo = kTituloComparativoArrecadado);
// One code (ten digits) or code group (two digits) chosen in the window,
// over what the window shows (`atual`): a revenue code (first digit 1, 2, 7
// or 8) shows its revenue alone, an expense nature (3 or 4) its expense
// alone, any other first digit empties both grids and the expense series and
// leaves the revenue series as it was. An empty code changes nothing.
DadosReceitaDespesa graficoPorCodigo(db::Database& banco, const ContextoGrafico& c, const QString& codigo,
                                     const DadosReceitaDespesa& atual);

report::ChartSpec especificacaoReceitaDespesa(const DadosReceitaDespesa& d);

// Chart 2: the four series (in the order below), one value per month.
inline const QStringList kSeriesDisponibilidade = {QStringLiteral("DISPONIBILIDADE FINANCEIRA "),
                                                   QStringLiteral("EMPENHOS A PAGAR  EXERCÍCIO ATUAL "),
                                                   QStringLiteral("RESTOS A PAGAR "), QStringLiteral("CONSIGNAÇÃO ")};
inline const QStringList kGruposDisponibilidade = {QStringLiteral("Disponibilidade Financeira"),
                                                   QStringLiteral("Empenhos a Pagar Exercício Atual"),
                                                   QStringLiteral("Restos a Pagar"), QStringLiteral("Consignações")};
// "RESTOS A PAGAR " shows the bars behind it through 19 % transparency.
inline constexpr int kAlfaRestosAPagar = 206;

struct DadosDisponibilidade {
    QStringList meses;                           // "MMAAAA"
    std::array<std::vector<Currency>, 4> series; // per series, one per month
};

// The balance functions at each month's end, without the incorporated
// bodies; an operator limited to some work groups sees the current work
// group's.
DadosDisponibilidade graficoDisponibilidade(const ContextoGrafico& c);
report::ChartSpec especificacaoDisponibilidade(const DadosDisponibilidade& d);

// "Competência: MM/AAAA", the subtitle of the print.
QString subtituloGrafico(const QString& competencia);

} // namespace tavrin
