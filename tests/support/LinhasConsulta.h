#pragma once
// The rows of a query, each as one text of its columns joined by '|': what a
// test compares to say that tables hold the same rows (or the rows they held).
#include "db/Database.h"
#include "db/Query.h"

#include <QStringList>

namespace tavrin::test {

inline QStringList linhasConsulta(db::Database& banco, const QString& sql)
{
    QStringList r;
    db::Query q(banco);
    q.setSql(sql);
    q.open();
    for (; !q.eof(); q.next()) {
        QStringList campos;
        for (std::size_t i = 0; i < q.columns().size(); ++i)
            campos << q.field(int(i)).asString();
        r << campos.join(u'|');
    }
    return r;
}

} // namespace tavrin::test
