#pragma once
// Sums over the year database returned as money: one aggregate aliased
// soma_valor, and the revenue helpers of the fiscal reports (forecast and
// realised budget revenue by STN code prefix, resource and managing unit,
// and the previous year's revenue).
//
//   Currency total = ConsultarValor(
//       "select sum(valor) soma_valor from tbEmpenho where orgao = :orgao", {{"orgao", orgao}});
//
// Every function runs through dmRelFinanceiro.sqlConsultarValor (the
// previous-year one through dmAnoAnterior), which the caller has created.
// A null sum reads 0; a text without soma_valor or any database error is
// thrown to the caller. Values travel as bound parameters; a resource list
// ("1, 2" or "'001', '002'") is bound code by code.
//
// Revenue kinds (Tipo): 1 revenue, 3 FUNDEB deduction, 4 deduction of
// investment yields, 5 other deductions; 2 means net (kind 1 minus kinds
// above 1).
#include "core/Currency.h"
#include "db/Database.h"
#include "db/Dataset.h"

#include <QString>
#include <vector>

namespace tavrin {

Currency ConsultarValor(const QString& sql, const db::Params& params = {});
Currency ConsultarValorAnoAnterior(const QString& sql, const db::Params& params = {});

// A grouped sum: every column before SOMA_VALOR is a key, one entry per row.
//
//   for (const SomaAgrupada& s : ConsultarValoresAgrupados(
//            "select orgao, sum(valor) soma_valor from tbEmpenho group by orgao"))
//       total[s.chaves[0].asString()] += s.valor;
struct SomaAgrupada {
    std::vector<db::Value> chaves;
    Currency valor;
};
std::vector<SomaAgrupada> ConsultarValoresAgrupados(const QString& sql, const db::Params& params = {});

// Law value of the year's LOA revenue (year of CompetenciaAtual) of the
// codes whose STN code (edition VersaoReceita) begins with prefixoSTN.
Currency ConsultarPrevisaoReceitaFonteUG(const QString& fontes, const QString& prefixoSTN, const QString& unidade,
                                         int tipo);
Currency ConsultarPrevisaoReceitaFonte(const QString& fontes, const QString& prefixoSTN, int tipo);
Currency ConsultarPrevisaoReceita(const QString& prefixoSTN, int tipo);

// Budget revenue of tbCaixa, entries net of their reversals.
// periodo: 1 the competência, 2 up to it, 3 it and the month before
// (January: "00" and "01"), other: no period. escopo: 0 all; 1 accounts of
// the work group; 2 not of incorporated bodies; 3 of the pension-fund body
// (ORGAORPPS); 4 of bodies of poder '2'; 5 of bodies of poder above '2'.
Currency ConsultarReceitaRealizada(const QString& fontes, const QString& prefixoSTN, int periodo, int escopo, int tipo);

// The same revenue, net (Tipo 2), of every resource read at once and summed
// by the STN code (edition VersaoReceita) of its revenue code, on `banco`:
// one scan of the cash rows for all the prefixes a caller sums. Key: the
// STN code as stored.
std::vector<SomaAgrupada> ConsultarReceitaRealizadaPorSTN(db::Database& banco, int periodo, int escopo);

// The same revenue of every resource read at once, split by the first
// `largura` characters of the STN code, by the kind of the entry (1, 3, 4,
// 5: never the net kind 2) and by the scopes 4 and 5 the accounts fall in
// (an account of a group shared by bodies of both falls in both). Each
// value is net of its reversals; an STN prefix and kind of no entry has no
// entry.
struct ReceitaRealizadaPorPoder {
    QString prefixoSTN;
    int tipo = 0;
    bool poderDois = false;  // escopo 4
    bool poderAcima = false; // escopo 5
    Currency valor;
};
std::vector<ReceitaRealizadaPorPoder> ConsultarReceitaRealizadaPorPoder(int largura, int periodo);

// Previous year's realised revenue kept in tbReceitaExercAnt, from the
// months of the previous year up to the same month (rows of earlier years
// are left out).
Currency ConsultarReceitaExercicioAnterior(const QString& fontes, const QString& prefixo, const QString& unidade,
                                           int tipo);

// The fiscal-report parameter row (TBINFOR_REORGF) the fiscal data module
// holds, or nullptr: scope 3 takes the pension-fund órgão from its current
// row while it is open and not empty, from the stored row otherwise. The
// fiscal data module hands its dataset here while it lives.
void DefinirParametrosFiscais(db::Dataset* tbInfoReorgf);
db::Dataset* ParametrosFiscais();

inline const QString kMsgSemModuloRelFinanceiro = QStringLiteral("Módulo de dados dmRelFinanceiro não criado");
inline const QString kMsgSemModuloAnoAnterior = QStringLiteral("Módulo de dados dmAnoAnterior não criado");

} // namespace tavrin
