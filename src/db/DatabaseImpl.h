#pragma once
// What a Database and a Transaction hold of the Firebird client, shared by
// Database.cpp and Query.cpp. Inside the data layer only.
#include "db/Database.h"
#include "db/Statement.h"
#include "db/StatementObserver.h"

#include <QHash>
#include <QStringList>

#include <list>
#include <memory>

namespace tavrin::db {

QString convertMarkersPlain(const QString& sql, QStringList* names);

struct Database::Impl {
    Firebird::IAttachment* att = nullptr;
    // Texts with ":name" markers as converted for the server, by text.
    struct Converted {
        QString text;
        QStringList names;
    };
    QHash<QString, Converted> conversions;
    const Converted& converted(const QString& sql)
    {
        if (auto it = conversions.constFind(sql); it != conversions.constEnd())
            return it.value();
        if (conversions.size() > 512)
            conversions.clear();
        Converted c;
        c.text = convertMarkersPlain(sql, &c.names);
        return conversions.insert(sql, std::move(c)).value();
    }
    // Kept statements, most recently used first.
    using Entry = std::pair<QString, std::unique_ptr<fb::Statement>>;
    std::list<Entry> kept;
    QHash<QString, std::list<Entry>::iterator> byText;
    int capacity = 64;
    StatementObserver observer;
    void told(const QString& text, const std::vector<Value>& values) const
    {
        if (observer)
            observer(text, values);
    }
    // Statements are kept only while a transaction of this connection is
    // open: a kept statement holds its tables, and another workstation's
    // DROP TABLE (a schema upgrade) would wait for it without end.
    int openTransactions = 0;
    void transactionEnded()
    {
        if (openTransactions > 0)
            --openTransactions;
        if (openTransactions == 0)
            clear();
    }

    void clear()
    {
        byText.clear();
        kept.clear();
    }
    // A prepared statement for the text: a kept one, or a new one (kept when
    // there is room and it is not DDL). `owned` holds one that is not kept.
    fb::Statement& statement(Firebird::ITransaction* tra, const QString& text, std::unique_ptr<fb::Statement>& owned)
    {
        if (auto it = byText.find(text); it != byText.end()) {
            kept.splice(kept.begin(), kept, it.value());
            return *kept.front().second;
        }
        owned = fb::prepareStatement(att, tra, text);
        // A kept statement holds its tables: none may stay while DDL runs.
        if (owned->isDdl) {
            clear();
            return *owned;
        }
        if (capacity <= 0)
            return *owned;
        while (int(kept.size()) >= capacity) {
            byText.remove(kept.back().first);
            kept.pop_back();
        }
        kept.emplace_front(text, std::move(owned));
        byText.insert(text, kept.begin());
        return *kept.front().second;
    }
};

struct Transaction::Impl {
    Firebird::ITransaction* tra = nullptr;
};

} // namespace tavrin::db
