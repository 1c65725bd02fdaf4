#pragma once
// The twelve months by their full names, as windows, grid titles and reports
// print them.
//
//   nomeDoMes(3);          // "Março"
//   nomesDosMeses()[11];   // "Dezembro"
#include <QStringList>

namespace tavrin {

inline const QStringList& nomesDosMeses()
{
    static const QStringList meses{QStringLiteral("Janeiro"), QStringLiteral("Fevereiro"), QStringLiteral("Março"),
                                   QStringLiteral("Abril"),   QStringLiteral("Maio"),      QStringLiteral("Junho"),
                                   QStringLiteral("Julho"),   QStringLiteral("Agosto"),    QStringLiteral("Setembro"),
                                   QStringLiteral("Outubro"), QStringLiteral("Novembro"),  QStringLiteral("Dezembro")};
    return meses;
}

// Month 1 to 12; empty for any other number.
inline QString nomeDoMes(int mes)
{
    return mes >= 1 && mes <= 12 ? nomesDosMeses().at(mes - 1) : QString();
}

} // namespace tavrin
