#pragma once
// The editions of the federal fiscal-statement manual the RREO annexes
// follow, one per exercise year from 2018 to 2021. The edition of a run is
// the exercise year of the competência, exactly: a year without an edition
// runs no annex. Builders never look at the year themselves; they get the
// edition from their caller.
//
//   if (auto e = edicaoDaCompetencia(ctx().CompetenciaAtual)) GerarAnexoIII(..., *e, ...);
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <optional>

namespace tavrin {

enum class EdicaoRREO { E2018, E2019, E2020, E2021 };

// Characters 3 to 6 of an MMAAAA text: "2018" to "2021"; anything else none.
std::optional<EdicaoRREO> edicaoDaCompetencia(const QString& competencia);
// "2018" gives 2018 and every other year 2019: the choice of the MDE index
// and of the audit court's XML files.
EdicaoRREO edicao2018Ou2019(const QString& competencia);
int anoDaEdicao(EdicaoRREO e);

// The one of four per-edition tables the edition picks.
//
//   static const EdicaoAnexoX e2018 = montar2018(), e2019 = ..., e2020 = ..., e2021 = ...;
//   return porEdicao(e, e2018, e2019, e2020, e2021);
template <class T>
const T& porEdicao(EdicaoRREO e, const T& e2018, const T& e2019, const T& e2020, const T& e2021)
{
    switch (e) {
    case EdicaoRREO::E2018:
        return e2018;
    case EdicaoRREO::E2019:
        return e2019;
    case EdicaoRREO::E2020:
        return e2020;
    case EdicaoRREO::E2021:
        break;
    }
    return e2021;
}

// The codes an edition table writes as literals, as a list.
inline QStringList listaCodigos(std::initializer_list<const char*> codigos)
{
    QStringList l;
    for (const char* c : codigos)
        l << QString::fromLatin1(c);
    return l;
}

} // namespace tavrin
