/*
 * Builds SQL text that narrows a batch reprint. Each condition opens with " and ", so it can only
 * extend an existing where clause, and item 0 adds nothing.
 */
#include "reports/documentos/EscopoDocumentos.h"

#include "db/Query.h"

namespace tavrin {

QString condicaoEscopoConta(const EscopoDocumentos& e, const QString& alias)
{
    if (e.item == 1)
        return QStringLiteral(" and %1.CODCONTA in (select p.CODIGO from TBPCONTAS p where p.GRUPO_CONTA = :grupo)")
            .arg(alias);
    if (e.item == 2)
        return QStringLiteral(" and %1.CODCONTA in (select p.CODIGO from TBPCONTAS p where p.GRUPO_CONTA not in "
                              "(select o.GRUPO_CONT from TBORGAO o where o.INCORPORADO = 'S'))")
            .arg(alias);
    return {};
}

QString condicaoEscopoEmpenho(const EscopoDocumentos& e, const QString& alias)
{
    if (e.item == 1)
        return QStringLiteral(" and %1.NEMP > :grupoIni and %1.NEMP < :grupoFim").arg(alias);
    if (e.item == 2)
        return QStringLiteral(" and %1.ORGAO not in (select o.CODIGO from TBORGAO o where o.INCORPORADO = 'S')")
            .arg(alias);
    return {};
}

// Call it once the statement's text is set, since the text decides what is bound.
void vincularEscopo(db::Query& q, const EscopoDocumentos& e)
{
    if (e.item != 1)
        return;
    // Only the markers the statement holds are bound.
    const QString sql = q.sql();
    // Group 12 binds 12000000 and 13000000; with both excluded, 12000001 to 12999999 pass.
    if (sql.contains(QLatin1String(":grupoIni")))
        q.bind(
            {{QStringLiteral("grupoIni"), e.grupo * 1000000}, {QStringLiteral("grupoFim"), (e.grupo + 1) * 1000000}});
    // The character after the name keeps :grupoIni and :grupoFim from passing for :grupo.
    if (sql.contains(QLatin1String(":grupo)")) || sql.contains(QLatin1String(":grupo ")))
        q.bind({{QStringLiteral("grupo"), e.grupo}});
}

} // namespace tavrin
