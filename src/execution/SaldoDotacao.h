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
// of reallocations S to those dated on or before it. Works through
// dmGrupos.cdsGroupSaldoDotacao and dmFinanceiroAux.cdsTBReservaOrcAux (the
// existing instances, or new ones for the call); both are left closed.
// Database errors reach the caller.
#include "core/Currency.h"

#include <QString>

namespace tavrin {

Currency SaldoDotacao(const QString& orgao, const QString& funcao, const QString& subfuncao, const QString& programa,
                      const QString& acao, const QString& ndesp, const QString& fonte, const QString& competencia,
                      const QString& data);

} // namespace tavrin
