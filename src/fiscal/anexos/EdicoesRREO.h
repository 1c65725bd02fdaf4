#pragma once
// The editions of the federal fiscal-statement manual the RREO annexes
// follow, one per exercise year from 2018 to 2021. The edition of a run is
// the exercise year of the competência, exactly: a year without an edition
// runs no annex. Builders never look at the year themselves; they get the
// edition from their caller.
//
//   if (auto e = edicaoDaCompetencia(ctx().CompetenciaAtual)) GerarAnexoIII(..., *e, ...);
#include <QString>
#include <optional>

namespace tavrin {

enum class EdicaoRREO { E2018, E2019, E2020, E2021 };

// Characters 3 to 6 of an MMAAAA text: "2018" to "2021"; anything else none.
std::optional<EdicaoRREO> edicaoDaCompetencia(const QString& competencia);
// "2018" gives 2018 and every other year 2019: the choice of the MDE index
// and of the audit court's XML files.
EdicaoRREO edicao2018Ou2019(const QString& competencia);
int anoDaEdicao(EdicaoRREO e);

} // namespace tavrin
