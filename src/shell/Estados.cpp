/*
 * Holds the state names in their stored spellings and derives the abbreviations and the report
 * heading from them. The names and the private list of abbreviations are matched by position
 * alone, while the heading sorts the same names into its own lists by the preposition they take. A
 * state that is added or respelled therefore has to change in all of these places together.
 * Matching is on the exact text, with no trimming or change of case.
 */
#include "shell/Estados.h"

namespace tavrin {

const QStringList& EstadosBrasileiros()
{
    static const QStringList estados = {
        QStringLiteral("ACRE"),
        QStringLiteral("ALAGOAS"),
        QStringLiteral("AMAPÁ"),
        QStringLiteral("AMAZONAS"),
        QStringLiteral("BAHIA"),
        QStringLiteral("CEARÁ"),
        QStringLiteral("DISTRITO FEDERAL"),
        QStringLiteral("ESPÍRITO SANTO"),
        QStringLiteral("GOIÁS"),
        QStringLiteral("MARANHÃ"),
        QStringLiteral("MATO GROSSO"),
        QStringLiteral("MATO GROSSO DO SUL"),
        QStringLiteral("PARÁ"),
        QStringLiteral("PARAÍBA"),
        QStringLiteral("PARANÁ"),
        QStringLiteral("PERNAMBUCO"),
        QStringLiteral("PIAUÍ"),
        QStringLiteral("RIO DE JANEIRO"),
        QStringLiteral("RIO GRANDE DO NORTE"),
        QStringLiteral("RIO GRANDE DO SUL"),
        QStringLiteral("RODÔNIA"),
        QStringLiteral("RORÂIMA"),
        QStringLiteral("SANTA CATARINA"),
        QStringLiteral("SÃO PAULO"),
        QStringLiteral("SERGIPE"),
        QStringLiteral("TOCANTINS"),
    };
    return estados;
}

namespace {

// In the order of EstadosBrasileiros().
const QStringList& siglasNaOrdem()
{
    // Must keep the length and order of the names: an entry inserted in only one of the two lists
    // shifts the abbreviation of every state after it.
    static const QStringList siglas = {
        QStringLiteral("AC"), QStringLiteral("AL"), QStringLiteral("AP"), QStringLiteral("AM"), QStringLiteral("BA"),
        QStringLiteral("CE"), QStringLiteral("DF"), QStringLiteral("ES"), QStringLiteral("GO"), QStringLiteral("MA"),
        QStringLiteral("MT"), QStringLiteral("MS"), QStringLiteral("PA"), QStringLiteral("PB"), QStringLiteral("PR"),
        QStringLiteral("PE"), QStringLiteral("PI"), QStringLiteral("RJ"), QStringLiteral("RN"), QStringLiteral("RS"),
        QStringLiteral("RO"), QStringLiteral("RR"), QStringLiteral("SC"), QStringLiteral("SP"), QStringLiteral("SE"),
        QStringLiteral("TO")};
    return siglas;
}

} // namespace

QString SiglaEstado(const QString& estado)
{
    // The position of the name picks the abbreviation: "PARAÍBA" is at index 13, and entry 13 of
    // the other list is "PB". The test for a negative index must come before at(), which does not
    // accept one.
    const qsizetype i = EstadosBrasileiros().indexOf(estado);
    return i < 0 ? QString() : siglasNaOrdem().at(i);
}

const QStringList& SiglasEstados()
{
    static const QStringList ordenadas = [] {
        // Works on a copy, because SiglaEstado needs the other list left in the order of the
        // names. Sorting does change it: "AP" precedes "AM" there, and here "AM" comes first.
        QStringList l = siglasNaOrdem();
        l.sort();
        return l;
    }();
    return ordenadas;
}

// Puts "DA", "DE" or "DO" before the name, so "BAHIA" gives "ESTADO DA BAHIA" and "ACRE" gives
// "ESTADO DO ACRE". An empty state gives "ESTADO DE " with nothing after it, not the current
// heading.
QString TituloEstadoPara(const QString& estado, const QString& atual)
{
    static const QStringList da = {QStringLiteral("BAHIA"), QStringLiteral("PARAÍBA")};
    static const QStringList de = {QStringLiteral("ALAGOAS"),        QStringLiteral("GOIÁS"),
                                   QStringLiteral("MATO GROSSO"),    QStringLiteral("PERNAMBUCO"),
                                   QStringLiteral("RODÔNIA"),        QStringLiteral("RORÂIMA"),
                                   QStringLiteral("SANTA CATARINA"), QStringLiteral("SÃO PAULO"),
                                   QStringLiteral("SERGIPE"),        QString()};
    static const QStringList do_ = {QStringLiteral("ACRE"),
                                    QStringLiteral("AMAPÁ"),
                                    QStringLiteral("AMAZONAS"),
                                    QStringLiteral("CEARÁ"),
                                    QStringLiteral("ESPÍRITO SANTO"),
                                    QStringLiteral("MARANHÃ"),
                                    QStringLiteral("MATO GROSSO DO SUL"),
                                    QStringLiteral("PARÁ"),
                                    QStringLiteral("PARANÁ"),
                                    QStringLiteral("PIAUÍ"),
                                    QStringLiteral("RIO DE JANEIRO"),
                                    QStringLiteral("RIO GRANDE DO NORTE"),
                                    QStringLiteral("RIO GRANDE DO SUL"),
                                    QStringLiteral("TOCANTINS")};
    if (da.contains(estado))
        return QStringLiteral("ESTADO DA ") + estado;
    if (estado.isEmpty() || de.contains(estado))
        return QStringLiteral("ESTADO DE ") + estado;
    if (do_.contains(estado))
        return QStringLiteral("ESTADO DO ") + estado;
    // The Federal District is no "ESTADO", so its name alone is the heading.
    if (estado == u"DISTRITO FEDERAL")
        return estado;
    return atual;
}

} // namespace tavrin
