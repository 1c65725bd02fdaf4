#pragma once
// The sources of the ordinary resources: "001" (and "090" or "099", as each
// rule names them) of the older federal table and, in a year from 2022 on,
// the não-vinculados of the table that year uses (500 of taxes, 501 others,
// 502 of the compensation of taxes). A year from 2022 on keeps the older
// codes too: rows typed before its table was loaded still carry them.
#include <QString>

namespace tavrin {

inline bool fonteNaoVinculadaTabela2022(const QString& tpPago, int ano)
{
    return ano >= 2022 && (tpPago == u"500" || tpPago == u"501" || tpPago == u"502");
}

// "001" or "090", or a não-vinculado of the 2022 table in such a year.
inline bool fonteOrdinaria(const QString& fonte, int ano)
{
    return fonte == u"001" || fonte == u"090" || fonteNaoVinculadaTabela2022(fonte, ano);
}

// The same codes for an SQL "in (...)": fixed literals, never typed text.
inline QString listaSqlFontesOrdinarias(int ano)
{
    return ano >= 2022 ? QStringLiteral("'001', '090', '500', '501', '502'") : QStringLiteral("'001', '090'");
}

} // namespace tavrin
