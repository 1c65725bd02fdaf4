/*
 * Builds the subselects on TBORGAO that tie a query to managing units; each public function only
 * picks the column and the comparison, and doOrgao adds the parentheses that keep an "or" inside.
 */
#include "shell/SelecaoUnidade.h"

namespace tavrin {

namespace {

QString doOrgao(const QString& coluna, const QString& condicao)
{
    // Both arguments go in at one pass, so a "%1" that a caller hands over as the list survives
    // for that caller to fill.
    return QStringLiteral("(select %1 from TBORGAO where UND_GESTORA %2)").arg(coluna, condicao);
}

} // namespace

QString orgaosDaUnidade(const QString& unidade)
{
    return doOrgao(QStringLiteral("CODIGO"), QStringLiteral("= ") + unidade);
}

QString orgaosDaUnidadeELegislativo(const QString& unidade)
{
    return doOrgao(QStringLiteral("CODIGO"), QStringLiteral("= %1 or PODER = '1'").arg(unidade));
}

QString gruposContaDaUnidade(const QString& unidade)
{
    return doOrgao(QStringLiteral("GRUPO_CONT"), QStringLiteral("= ") + unidade);
}

QString orgaosDasUnidades(const QString& unidades)
{
    return doOrgao(QStringLiteral("CODIGO"), QStringLiteral("in (%1)").arg(unidades));
}

QString gruposContaDasUnidades(const QString& unidades)
{
    return doOrgao(QStringLiteral("GRUPO_CONT"), QStringLiteral("in (%1)").arg(unidades));
}

} // namespace tavrin
