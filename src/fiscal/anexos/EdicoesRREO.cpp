#include "fiscal/anexos/EdicoesRREO.h"

namespace tavrin {

std::optional<EdicaoRREO> edicaoDaCompetencia(const QString& competencia)
{
    const QString ano = competencia.mid(2, 4);
    if (ano == u"2018")
        return EdicaoRREO::E2018;
    if (ano == u"2019")
        return EdicaoRREO::E2019;
    if (ano == u"2020")
        return EdicaoRREO::E2020;
    if (ano == u"2021")
        return EdicaoRREO::E2021;
    return std::nullopt;
}

EdicaoRREO edicao2018Ou2019(const QString& competencia)
{
    return competencia.mid(2, 4) == u"2018" ? EdicaoRREO::E2018 : EdicaoRREO::E2019;
}

int anoDaEdicao(EdicaoRREO e)
{
    switch (e) {
    case EdicaoRREO::E2018:
        return 2018;
    case EdicaoRREO::E2019:
        return 2019;
    case EdicaoRREO::E2020:
        return 2020;
    case EdicaoRREO::E2021:
        break;
    }
    return 2021;
}

} // namespace tavrin
