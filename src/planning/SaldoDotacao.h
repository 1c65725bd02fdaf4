#pragma once
// The free balance of one appropriation of the year's budget law: law value
// plus the credits of decrees and reallocations, minus annulled credits, net
// commitments and open budget reservations. May be negative.
//
//   Currency s = SaldoDotacao("02001", "04", "122", "0002", "2001", "3390300000", "001",
//                             "12" + ano, "");                  // whole year
//   Currency s = SaldoDotacao(..., ctx().CompetenciaAtual, "15/03/2021");
//
// The competência (MMAAAA) bounds every movement by its MMAA; a date
// (dd/MM/yyyy, or empty) further limits the credits of decrees S, E, X and
// of reallocations S to those dated on or before it. Reservations count
// whatever their date or year. Every save of the execution forms calls it,
// so it reads everything in one query on the year database. Database errors
// (and a date that is no date) reach the caller.
#include "core/Currency.h"

#include <QString>

namespace tavrin {

namespace db {
class Database;
class Transaction;
} // namespace db

Currency SaldoDotacao(const QString& orgao, const QString& funcao, const QString& subfuncao, const QString& programa,
                      const QString& acao, const QString& ndesp, const QString& fonte, const QString& competencia,
                      const QString& data);
// The same on a given connection (inside `t` when given).
Currency SaldoDotacao(db::Database& banco, const QString& orgao, const QString& funcao, const QString& subfuncao,
                      const QString& programa, const QString& acao, const QString& ndesp, const QString& fonte,
                      const QString& competencia, const QString& data, db::Transaction* t = nullptr);

// The query behind it (bound :orgao .. :fonte, :ano, :competencia and, with
// a date, :data): one row with VL_LEIATUAL, VL_EMP, VL_ANUEMP, VALOR_SUP,
// VALOR_ESP, VALOR_EXT, VALOR_ANU, VALOR_REMANDEB, VALOR_REMANCRED and
// VALOR_RESERVADO, the row there even when the appropriation is not.
QString SqlSaldoDotacao(bool comData);

} // namespace tavrin
