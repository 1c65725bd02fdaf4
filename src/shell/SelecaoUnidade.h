#pragma once
// What belongs to a managing unit, as the queries select it: the organs whose
// UND_GESTORA is the unit, and, through their account groups, the unit's
// bank accounts (TBPCONTAS.GRUPO_CONTA) and what is booked on them. Each is a
// subselect to follow "in". The unit is what UND_GESTORA is compared with: a
// bound parameter (":unidade" unless named otherwise) or a column of the
// outer query; several units, a list for "in (...)" (bound parameters, or a
// "%1" the caller fills the same way).
//
//   "... where e.ORGAO in " + orgaosDaUnidade()
//   "... where p.GRUPO_CONTA in " + gruposContaDaUnidade(u":ug")
#include <QString>

namespace tavrin {

// The codes of the unit's organs: "(select CODIGO from TBORGAO where UND_GESTORA = :unidade)".
QString orgaosDaUnidade(const QString& unidade = QStringLiteral(":unidade"));
// The account groups of the unit's organs: "(select GRUPO_CONT from TBORGAO where UND_GESTORA = :unidade)".
QString gruposContaDaUnidade(const QString& unidade = QStringLiteral(":unidade"));
// The unit's organs and the legislative's (PODER '1'), wherever it stands.
QString orgaosDaUnidadeELegislativo(const QString& unidade = QStringLiteral(":unidade"));
// The same for every unit of a list.
QString orgaosDasUnidades(const QString& unidades);
QString gruposContaDasUnidades(const QString& unidades);

} // namespace tavrin
