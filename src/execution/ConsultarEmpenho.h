#pragma once
// The commitment inquiry: the managing unit's commitments found by one of
// the searches, and for one commitment its annulments, liquidation parcels
// (with their reversals) and budget payments, with the totals and the
// balance to pay. Read-only; every typed text travels as a bound
// parameter, LIKE patterns escaped.
#include "core/Currency.h"

#include <QString>

namespace tavrin {

namespace db {
class Database;
class Dataset;
} // namespace db

enum class BuscaEmpenho {
    Abertura,       // the work group's block
    Numero,         // "Por Número": the number begins with the text
    NomeFornecedor, // "Por Nome Fornecedor": the name holds the text
    Cpf,            // document with "CPF": stored as "000" + the 11 digits
    Cnpj,           // document with "CNPJ"
    Historico,      // "Por Histórico": history or its complement holds the text
};

// The creditor filters of the execution lists: name, or document with
// "CPF" (stored as "000" + the 11 digits) or "CNPJ", each "begins with".
enum class FiltroCredor { Nenhum, Nome, Cpf, Cnpj };

// The end of a list's query for a creditor filter (the creditor joined as
// `f`): the condition and its order, or `ordem` alone with no filter; and
// the pattern to bind as :padrao (the text's wildcards escaped).
struct ClausulaFornecedor {
    QString sql;
    QString padrao;
};
ClausulaFornecedor clausulaFornecedor(FiltroCredor filtro, const QString& texto, const QString& ordem);

// dmFinanceiro.cdsExibirEmp for the inquiry: NEMP, DATA, NOME, VALOR,
// DESCR, ACAO, NDESP, FONTE, NUMEROLICI, TPLICI, HISTORICO, COMP_HISTORICO
// (hidden), always within the managing unit; only the opening list keeps to
// the work group. An empty document brings back the opening list.
void abrirConsultaEmpenhos(db::Dataset& lista, BuscaEmpenho busca, const QString& texto, const QString& unidade,
                           int grupo);

// "Pagamento do Empenho", "Estorno do Empenho" and "Liquidação do Empenho"
// of one commitment (VL_EST_LIQ: the reversals of each parcel).
void abrirDetalhesEmpenho(db::Dataset& anulacoes, db::Dataset& liquidacoes, db::Dataset& pagamentos, int nemp);

// The totals of ExibirDetalheEmpenho.
struct DetalheEmpenho {
    Currency valor, anulado, pago, pagoEstornado, liquidado, liquidadoEstornado;
    Currency saldoAPagar() const { return valor - anulado - (pago - pagoEstornado); }
};
DetalheEmpenho detalheEmpenho(db::Database& banco, int nemp);

} // namespace tavrin
