#pragma once
// A fixture chart of accounts taken from the reference script of the PCASP
// chart: only the lines of the accounts whose codes begin with the given
// prefixes are loaded (the whole file takes seconds), skipping those the
// database already has.
#include "db/Database.h"
#include "db/Script.h"
#include "shell/ScriptsReferencia.h"

#include <QFile>
#include <QRegularExpression>

namespace tavrin::test {

inline void carregarPlanoReferencia(db::Database& banco, const QStringList& prefixos)
{
    QFile arquivo(PastaScriptsReferencia() + QStringLiteral("TBCONTABIL_PCASP_2021.sql"));
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly)) << qPrintable(arquivo.fileName());
    static const QRegularExpression codigo(QStringLiteral("VALUES \\('(\\d{9})'"));
    QStringList linhas;
    for (const QByteArray& bruta : arquivo.readAll().split('\n')) {
        const QString linha = QString::fromUtf8(bruta);
        const auto m = codigo.match(linha);
        if (!m.hasMatch())
            continue;
        const QString c = m.captured(1);
        const bool quero =
            std::any_of(prefixos.begin(), prefixos.end(), [&](const QString& p) { return c.startsWith(p); });
        if (quero && banco.value(QStringLiteral("select count(*) from TBCONTABIL_PCASP where CODIGO = :c"), {{"c", c}})
                             .asInteger() == 0)
            linhas << linha;
    }
    db::runScriptLines(banco, linhas.join(QLatin1Char('\n')));
}

} // namespace tavrin::test
