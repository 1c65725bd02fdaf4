#pragma once
// RREO Anexo XI, "DEMONSTRATIVO DAS RECEITAS DE ALIENAÇÃO DE ATIVOS E
// APLICAÇÕES DOS RECURSOS": the capital revenue from asset sales (and the
// income of investing it), its application in capital expense and the
// balance left to apply. Asset-sale money is the fonte 930 throughout. The
// forecast, realised revenue and dotation are bound sums over the year
// database (ConsultarValor), computed once when the layout is made; the
// executed expense is the fifteen amounts the operator keeps in the
// parameter row; the previous year's balance comes from the previous-year
// revenue and expense registries (every row of them).
//
//   ValoresAnexoXI v = calcularAnexoXI(banco, entradaAnexosIXeXI(contexto, ano), contexto.parametros);
//
// The four revenue lines (movables, real estate, intangibles, investment
// income) net their deductions as the total does, and the total is their
// sum. The previous year's balance is never below zero.
#include "core/Currency.h"
#include "fiscal/anexos/AnexoIX_OperacoesCredito.h"

#include <array>
#include <map>

namespace tavrin {

inline const QString kTituloAlienacaoAtivosAnexoXI =
    QStringLiteral("DEMONSTRATIVO DAS RECEITAS DE ALIENAÇÃO DE ATIVOS E APLICAÇÕES DOS RECURSOS");

struct ReceitaAlienacao {
    Currency previsao;  // a
    Currency realizada; // b
};

struct AplicacaoAlienacao {
    Currency dotacao;    // d
    Currency empenhado;  // e
    Currency liquidado;  // L
    Currency pago;       // f
    Currency restos;     // inscribed in restos a pagar não processados
    Currency pagoRestos; // g
};

struct ValoresAnexoXI {
    std::array<ReceitaAlienacao, 4> receitas; // movables, real estate, intangibles, investment income
    ReceitaAlienacao total;                   // line I: the four added
    // "4" (all capital expense, line II and "DESPESAS DE CAPITAL"), "44", "45", "46".
    std::map<QString, AplicacaoAlienacao> aplicacoes;
    Currency saldoAnterior; // S0 (i)
    Currency saldoAtual;    // S1 (j) = Ib - (IIf + IIg)
    int consultas = 0;
};

// The revenue-code condition of a line of the asset-sale set (0 to 3), or
// of the whole set (-1), on the column.
QString condicaoAlienacao(const QString& coluna, int linha = -1);

// The sums run through dmRelFinanceiro (made over `banco` for their time when
// there is none).
ValoresAnexoXI calcularAnexoXI(db::Database& banco, const EntradaAnexosIXeXI& entrada,
                               const ParametrosRREO& parametros);

} // namespace tavrin
