#pragma once
// Anexo IV of the RREO, "Demonstrativo das Receitas e Despesas
// Previdenciárias do RPPS": revenue, expense and result of the municipal
// pension fund's plans, its budget reserve, the contributions into it and
// its bank balances, restricted to the fund's órgão (TBINFOR_REORGF
// ORGAORPPS), its managing unit and its work group.
//
//   ContextoAnexo c = contextoAnexoAtual(banco);
//   ResultadoAnexoIV r = GerarAnexoIV(banco, c, EdicaoRREO::E2021);
//   if (r.construido) sessaoRREO().valores().anexoIV = r.valores;
//
// One builder serves the four editions: each edition is a table of lines
// (edicaoAnexoIV), every line a recipe (revenue prefixes, an expense
// filter, a formula over earlier lines, a result, a balance), and a column
// map. The 2018-2020 editions write eight columns (revenue forecast,
// updated forecast, realised and the previous year's realised, each twice;
// expense appropriations, committed and liquidated of the year and the
// previous year, restos a pagar não processados of both), 2021 five
// (forecast (a) and realised (b); expense (c) to (g)).
//
// Rows of report 204 with SEQUENCIA 1..n in print order, TIPO the group,
// SIT the line code, REFERENCIA1 the line's numeral.
#include "fiscal/anexos/EdicoesRREO.h"
#include "fiscal/anexos/MolduraAnexo.h"
#include "fiscal/anexos/ValoresRREO.h"

#include <QStringList>
#include <array>
#include <vector>

namespace tavrin {

// The classes of expense a line sums: those of the pension fund's órgãos
// (every órgão of its managing unit) or, for the benefits the treasury
// keeps, of every órgão of another managing unit.
struct FiltroDespesaIV {
    QString fonte;          // empty: any resource
    QString funcao;         // empty: any function
    QStringList comecam;    // the nature begins with one of these (empty: any)
    QStringList naoComecam; // the nature begins with none of these
    bool tesouro = false;
};

// A revenue line: its own prefixes (each summed once per source), then
// earlier lines added or subtracted source by source.
struct ReceitaIV {
    QStringList prefixos;
    // Codes of the chart before 2018 for the previous year's column of the
    // 2018 exercise; empty: the prefixes.
    QStringList anteriores;
    bool soAnterior = false;                 // only the previous year's column (2018 exercise), else all zero
    int sinal = 1;                           // of the own prefixes
    std::vector<std::pair<int, int>> termos; // (SEQUENCIA of an earlier line, +1 or -1)
    bool semPrevisaoAtualizada = false;      // line II of 2018-2020: its updated forecast prints 0
    bool tesouro = false; // forecast of the working managing unit, realised in the accounts of the work group
};

enum class FormaLinhaIV {
    Zero,
    Receita,
    Despesa,
    Reserva,       // expense whose last column repeats the updated appropriation (2018-2020)
    Soma,          // line a plus line b, column by column
    Resultado,     // revenue total a less expense total b
    ReservaVI,     // 2021: the result's first column when above zero, else 0
    Caixa,         // bank balances of current accounts (TIPO_CC 1 or 2)
    Investimentos, // the other bank accounts of the fund's work group
};

struct LinhaEdicaoIV {
    int sequencia = 0;
    QString tipo, sit, referencia1, desc1;
    FormaLinhaIV forma = FormaLinhaIV::Zero;
    QString fonte; // revenue: the resource (empty: any)
    ReceitaIV receita;
    FiltroDespesaIV despesa;
    int a = 0, b = 0; // Soma, Resultado, ReservaVI: SEQUENCIA of the lines read
};

// Where each of the six values for the simplified summary is read: the
// SEQUENCIA of a line and its column (1-based); 0 leaves the value 0.
struct OrigemValorIV {
    int sequencia = 0, coluna = 0;
};

struct EdicaoAnexoIV {
    EdicaoRREO edicao = EdicaoRREO::E2021;
    bool cincoColunas = true; // 2021; the others write eight
    std::vector<LinhaEdicaoIV> linhas;
    OrigemValorIV receitasPrevidenciario, empenhadasPrevidenciario, liquidadasPrevidenciario;
    OrigemValorIV receitasFinanceiro, empenhadasFinanceiro, liquidadasFinanceiro;
};

const EdicaoAnexoIV& edicaoAnexoIV(EdicaoRREO e);

struct ResultadoAnexoIV {
    LinhasAnexo linhas;
    ValoresAnexoIV valores;
    // False when no pension-fund órgão is set: no rows, the values 0, and
    // the emission prints its no-movement page.
    bool construido = false;
    int consultas = 0; // statements run on the year database
};

// The rows and values, computed and not written.
ResultadoAnexoIV montarAnexoIV(db::Database& banco, const ContextoAnexo& c, EdicaoRREO e);
// Computes and replaces the operator's rows of report 204 (without a
// pension-fund órgão it only deletes them).
ResultadoAnexoIV GerarAnexoIV(db::Database& banco, const ContextoAnexo& c, EdicaoRREO e);

} // namespace tavrin
