#pragma once
// What a save checks again of the fields' exit handlers: a save started while
// a field still has the focus judges a value its handler never saw. Each exit
// handler and the save of its form call the same test.
#include "core/Currency.h"

#include <QDate>
#include <QString>

namespace tavrin {

// The money columns keep two decimals: a value typed with more would be
// rounded by the database, so it is refused instead.
inline const QString kMsgValorCasasDecimais = QStringLiteral("Informe o valor com no máximo duas casas decimais.");
inline bool valorEmCentavos(Currency v)
{
    return v.raw() % (Currency::kScale / 100) == 0;
}

// A date of the competência "MMAAAA" (and so of its year).
inline bool dataNaCompetencia(const QDate& data, const QString& competencia)
{
    return data.isValid() && data.toString(QStringLiteral("MMyyyy")) == competencia;
}

// A code typed into a mask of `digitos` digits: all of them, digits only. A
// longer text is refused, never cut to fit.
inline bool codigoCompleto(const QString& codigo, int digitos)
{
    if (codigo.size() != digitos)
        return false;
    for (QChar c : codigo)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

} // namespace tavrin
