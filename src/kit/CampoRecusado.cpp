/*
 * Reduces a window caption to the bare field name and puts it on a second line below a refusal
 * text.
 */
#include "kit/CampoRecusado.h"

namespace tavrin {

QString rotuloDoCampo(const QString& legenda)
{
    QString r = legenda.trimmed();
    r.remove(u'&');
    // Trimming after each mark lets mixed endings go: "Nome :*" gives "Nome".
    while (r.endsWith(u'*') || r.endsWith(u':'))
        r = r.chopped(1).trimmed();
    return r;
}

QString msgCampoRecusado(const QString& legenda, const QString& texto)
{
    const QString rotulo = rotuloDoCampo(legenda);
    return rotulo.isEmpty() ? texto : texto + QStringLiteral("\nCampo: ") + rotulo;
}

} // namespace tavrin
