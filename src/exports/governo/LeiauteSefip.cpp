#include "exports/governo/LeiauteSefip.h"

namespace tavrin {

QString textoSefip(const QString& texto)
{
    // Compatibility decomposition splits "É" into "E" and its accent and
    // "º" into "o"; the marks are then dropped.
    const QString d = texto.normalized(QString::NormalizationForm_KD);
    QString r;
    r.reserve(d.size());
    for (const QChar c : d) {
        if (c.category() == QChar::Mark_NonSpacing)
            continue;
        r += c.unicode() >= 32 && c.unicode() < 127 ? c.toUpper() : QChar(u' ');
    }
    return r;
}

QString nomeSefip(const QString& texto)
{
    QString r = textoSefip(texto);
    for (QChar& c : r)
        if (!((c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')))
            c = u' ';
    return r.simplified();
}

} // namespace tavrin
