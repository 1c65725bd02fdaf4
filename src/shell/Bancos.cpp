/*
 * Keeps one shared object per database, built on first use, and locates the SQL scripts folder.
 */
#include "shell/Bancos.h"

#include "core/Contexto.h"

#include <QDir>

namespace tavrin {

db::Database& BancoAcesso()
{
    static db::Database banco;
    return banco;
}

db::Database& BancoAno()
{
    static db::Database banco;
    return banco;
}

QString PastaSql()
{
    const QString aoLado = ctx().caminhoPrograma(QStringLiteral("sql/"));
    if (QDir(aoLado + QStringLiteral("ano")).exists())
        return aoLado;
    // Without sql/ano under the program's path, the folder fixed at build time serves.
    return QStringLiteral(TAVRIN_SQL_DIR_DEFAULT "/");
}

} // namespace tavrin
