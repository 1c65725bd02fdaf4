#pragma once
// The sources of the ordinary resources: "001" (and "090" or "099", as each
// rule names them) of the older federal table and, in a year from 2022 on,
// the não-vinculados of the table that year uses (500 of taxes, 501 others,
// 502 of the compensation of taxes). A year from 2022 on keeps the older
// codes too: rows typed before its table was loaded still carry them.
//
// One list of codes: the tests on a row (the journal's control pairs, the
// commitment's schedule control) and the SQL lists (the schedule control's
// sums, the authorisations seeded from the budget) read the same codes.
#include <QString>
#include <QStringView>
#include <array>

namespace tavrin {

inline constexpr std::array<QStringView, 2> kFontesOrdinariasAnteriores{u"001", u"090"};
inline constexpr std::array<QStringView, 3> kFontesNaoVinculadasTabela2022{u"500", u"501", u"502"};

inline bool fonteNaoVinculadaTabela2022(QStringView tpPago, int ano)
{
    if (ano < 2022)
        return false;
    for (QStringView f : kFontesNaoVinculadasTabela2022)
        if (tpPago == f)
            return true;
    return false;
}

// "001" or "090", or a não-vinculado of the 2022 table in such a year.
inline bool fonteOrdinaria(QStringView fonte, int ano)
{
    for (QStringView f : kFontesOrdinariasAnteriores)
        if (fonte == f)
            return true;
    return fonteNaoVinculadaTabela2022(fonte, ano);
}

// The same codes for an SQL "in (...)": fixed literals, never typed text.
inline QString listaSqlFontesOrdinarias(int ano)
{
    QString lista;
    const auto acrescentar = [&lista](QStringView f) {
        if (!lista.isEmpty())
            lista += QStringLiteral(", ");
        lista += u'\'' + f.toString() + u'\'';
    };
    for (QStringView f : kFontesOrdinariasAnteriores)
        acrescentar(f);
    if (ano >= 2022)
        for (QStringView f : kFontesNaoVinculadasTabela2022)
            acrescentar(f);
    return lista;
}

} // namespace tavrin
