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

namespace tavrin {

Currency ConsultarValor(const QString& sql, const db::Params& params = {});
Currency ConsultarValorAnoAnterior(const QString& sql, const db::Params& params = {});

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
