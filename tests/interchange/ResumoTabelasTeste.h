#pragma once
// A digest of every table of a year database, so that a refused import shows
// it left nothing behind, in any table.
#include "db/Database.h"
#include "db/Query.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QString>
#include <QStringList>

#include <map>

namespace tavrin::test {

// Per table, the SHA-256 of its rows (every column, a null apart from an
// empty text), sorted.
inline std::map<QString, QByteArray> resumoTabelasBanco(db::Database& banco)
{
    std::map<QString, QByteArray> r;
    db::Query tabelas(banco);
    tabelas.setSql(QStringLiteral("select trim(RDB$RELATION_NAME) from RDB$RELATIONS "
                                  "where coalesce(RDB$SYSTEM_FLAG, 0) = 0 and RDB$VIEW_BLR is null order by 1"));
    tabelas.open();
    for (const auto& t : tabelas.rows()) {
        const QString tabela = t.front().asString();
        db::Query q(banco);
        q.setSql(QStringLiteral("select * from \"%1\"").arg(tabela));
        q.open();
        QStringList linhas;
        for (const auto& linha : q.rows()) {
            QStringList campos;
            for (const db::Value& v : linha)
                campos << (v.isNull() ? QStringLiteral("<nulo>") : u'"' + v.asString() + u'"');
            linhas << campos.join(u'|');
        }
        linhas.sort();
        r[tabela] = QCryptographicHash::hash(linhas.join(u'\n').toUtf8(), QCryptographicHash::Sha256);
    }
    return r;
}

} // namespace tavrin::test
