#include "db/Query.h"

#include "db/DatabaseImpl.h"
#include "db/RowSink.h"

#include <optional>

using namespace Firebird;

namespace tavrin::db {

using namespace fb;

namespace {
// Converts the markers; `replace` gives the text put for a named marker
// ("?" or a list of them) and `onMarker` is told of each plain marker.
QString convertMarkers(const QString& sql, QStringList* names,
                       const std::function<std::optional<QString>(const QString&)>& replace,
                       const std::function<void(int, const QString&)>& onMarker)
{
    QString out;
    out.reserve(sql.size());
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = sql[i];
        if (c == u'\'' || c == u'"') {
            qsizetype j = i + 1;
            for (; j < n; ++j) {
                if (sql[j] == c) {
                    if (j + 1 < n && sql[j + 1] == c) {
                        ++j;
                        continue;
                    }
                    break;
                }
            }
            out += sql.mid(i, j + 1 - i);
            i = j + 1;
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            qsizetype j = sql.indexOf(u'\n', i);
            if (j < 0)
                j = n;
            out += sql.mid(i, j - i);
            i = j;
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            qsizetype j = sql.indexOf(QStringLiteral("*/"), i + 2);
            j = j < 0 ? n : j + 2;
            out += sql.mid(i, j - i);
            i = j;
        } else if (c == u':' && i + 1 < n && (sql[i + 1].isLetter() || sql[i + 1] == u'_')) {
            qsizetype j = i + 1;
            while (j < n && (sql[j].isLetterOrNumber() || sql[j] == u'_' || sql[j] == u'$'))
                ++j;
            const QString name = sql.mid(i + 1, j - i - 1);
            const std::optional<QString> put = replace ? replace(name) : std::nullopt;
            if (!put) {
                if (onMarker)
                    onMarker(int(names ? names->size() : 0), name);
                if (names)
                    names->append(name);
            }
            out += put ? *put : QStringLiteral("?");
            i = j;
        } else {
            if (c == u'?') {
                if (onMarker)
                    onMarker(int(names ? names->size() : 0), QString());
                if (names)
                    names->append(QString());
            }
            out += c;
            ++i;
        }
    }
    return out;
}
} // namespace

QString convertNamedParams(const QString& sql, QStringList* names)
{
    return convertMarkers(sql, names, {}, {});
}
QString convertMarkersPlain(const QString& sql, QStringList* names)
{
    return convertMarkers(sql, names, {}, {});
}

Query::Query(Database& db, Transaction* transaction) : db_(db), transaction_(transaction)
{}
Query::~Query() = default;

void Query::clear()
{
    sql_.clear();
    named_.clear();
    lists_.clear();
    positional_.clear();
    close();
}

void Query::setSql(const QString& sql)
{
    clear();
    sql_ = sql;
}

void Query::add(const QString& line)
{
    close();
    if (!sql_.isEmpty())
        sql_ += u'\n';
    sql_ += line;
}

Query& Query::bind(const QString& name, const Value& v)
{
    for (auto& p : named_)
        if (p.first.compare(name, Qt::CaseInsensitive) == 0) {
            p.second = v;
            return *this;
        }
    named_.emplace_back(name, v);
    return *this;
}

Query& Query::bind(int position, const Value& v)
{
    for (auto& p : positional_)
        if (p.first == position) {
            p.second = v;
            return *this;
        }
    positional_.emplace_back(position, v);
    return *this;
}

Query& Query::bindList(const QString& name, std::vector<Value> values)
{
    if (values.size() > std::size_t(kMaxListValues))
        throw DbError(QStringLiteral("Lista com %1 valores para o parâmetro %2 (máximo %3)")
                          .arg(values.size())
                          .arg(name)
                          .arg(kMaxListValues),
                      0, {}, sql_);
    for (auto& p : lists_)
        if (p.first.compare(name, Qt::CaseInsensitive) == 0) {
            p.second = std::move(values);
            return *this;
        }
    lists_.emplace_back(name, std::move(values));
    return *this;
}

std::vector<std::vector<Value>> Query::takeRows()
{
    std::vector<std::vector<Value>> out = std::move(rows_);
    close();
    return out;
}

std::vector<std::vector<Value>> selectRows(Database& db, const QString& sql, const Params& params, Transaction* t)
{
    Query q(db, t);
    q.setSql(sql);
    q.bind(params);
    q.open();
    return q.takeRows();
}

Query& Query::bind(const Params& params)
{
    for (const auto& [name, v] : params)
        bind(name, v);
    return *this;
}

const std::vector<Column>& Query::columns() const
{
    static const std::vector<Column> kNone;
    return columns_ ? *columns_ : kNone;
}

void Query::close()
{
    active_ = false;
    columns_.reset();
    rows_.clear();
    row_ = 0;
}

void Query::open()
{
    run(nullptr);
}
int Query::exec()
{
    return run(nullptr);
}

void Query::openInto(RowSink& sink)
{
    run(&sink);
    active_ = false;
}

void Query::forEachRow(const std::function<void(std::vector<Value>&)>& fn)
{
    struct Forward : RowSink {
        const std::function<void(std::vector<Value>&)>& fn;
        explicit Forward(const std::function<void(std::vector<Value>&)>& f) : fn(f) {}
        void columns(const std::vector<Column>&) override {}
        void row(std::vector<Value>& values) override { fn(values); }
    } forward(fn);
    openInto(forward);
}

QString Query::statementText(std::vector<Value>& values) const
{
    QStringList names;
    auto valueFor = [&](int i, const QString& name) {
        const Value* found = nullptr;
        if (name.isEmpty()) {
            for (const auto& p : positional_)
                if (p.first == i)
                    found = &p.second;
        } else {
            for (const auto& p : named_)
                if (p.first.compare(name, Qt::CaseInsensitive) == 0)
                    found = &p.second;
            if (!found)
                for (const auto& p : positional_)
                    if (p.first == i)
                        found = &p.second;
        }
        if (!found)
            throw DbError(QStringLiteral("Parâmetro sem valor: %1").arg(name.isEmpty() ? QString::number(i) : name), 0,
                          {}, sql_);
        values.push_back(*found);
    };
    QString text;
    if (lists_.empty()) {
        const Database::Impl::Converted& c = db_.impl()->converted(sql_);
        text = c.text;
        values.reserve(std::size_t(c.names.size()));
        for (int i = 0; i < c.names.size(); ++i)
            valueFor(i, c.names[i]);
    } else {
        // A list marker becomes one marker per value; an empty list a
        // sub-select without rows, so "in" matches nothing and "not in" all.
        text = convertMarkers(
            sql_, &names,
            [&](const QString& name) -> std::optional<QString> {
                const std::vector<Value>* listOf = nullptr;
                for (const auto& [n, list] : lists_)
                    if (n.compare(name, Qt::CaseInsensitive) == 0) {
                        listOf = &list;
                        break;
                    }
                if (!listOf)
                    return std::nullopt;
                const std::vector<Value>& list = *listOf;
                if (list.empty())
                    return QStringLiteral("select null from RDB$DATABASE where 1 = 0");
                values.insert(values.end(), list.begin(), list.end());
                QString marks = QStringLiteral("?");
                for (std::size_t k = 1; k < list.size(); ++k)
                    marks += QStringLiteral(", ?");
                return marks;
            },
            valueFor);
    }

    return text;
}

int Query::run(RowSink* sink)
{
    close();
    if (!db_.connected())
        throw DbError(QStringLiteral("Banco de dados não conectado"), 0, {}, sql_);
    std::vector<Value> values;
    const QString text = statementText(values);
    db_.impl()->told(text, values);

    std::unique_ptr<Transaction> own;
    Transaction* t = transaction_;
    if (!t) {
        own = std::make_unique<Transaction>(db_);
        t = own.get();
    } else if (!t->active()) {
        t->start();
    }
    RunResult r;
    try {
        // Rows handed to a sink run the taker's code between fetches, which may
        // run statements of its own: this one is not one the connection keeps
        // (and might free meanwhile).
        std::unique_ptr<Statement> owned;
        Statement& s = sink ? *(owned = prepareStatement(db_.impl()->att, t->impl()->tra, text))
                            : db_.impl()->statement(t->impl()->tra, text, owned);
        r = runStatement(db_.impl()->att, t->impl()->tra, s, text, values, sink);
    } catch (const FbException& e) {
        if (own)
            try {
                own->rollback();
            } catch (...) {}
        raise(e, db_.connection(), sql_, t->options().lockTimeout >= 0 && !t->options().snapshot);
    } catch (const DbError&) {
        if (own)
            try {
                own->rollback();
            } catch (...) {}
        throw;
    }
    if (own)
        own->commit();
    columns_ = std::move(r.columns);
    rows_ = std::move(r.rows);
    row_ = 0;
    active_ = true;
    return r.affected;
}

namespace {

// The column of that name (case-insensitive); -1 when absent.
int indiceColuna(const std::vector<Column>& cols, const QString& name)
{
    for (std::size_t i = 0; i < cols.size(); ++i)
        if (cols[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

} // namespace

struct Cursor::Impl {
    Transaction transaction;
    std::unique_ptr<Statement> statement;
    std::unique_ptr<ResultCursor> result;
    QString sql;
    bool ended = false;
    Impl(Database& db, const QString& sql) : transaction(db, TransactionOptions::readOnlySnapshot()), sql(sql) {}
};

Cursor::Cursor(Database& db, const QString& sql, const Params& params)
{
    if (!db.connected())
        throw DbError(QStringLiteral("Banco de dados não conectado"), 0, {}, sql);
    Query q(db);
    q.setSql(sql);
    q.bind(params);
    std::vector<Value> values;
    const QString text = q.statementText(values);
    db.impl()->told(text, values);
    d_ = std::make_unique<Impl>(db, sql);
    try {
        // A statement of its own: the connection's kept ones may be run
        // (and their buffers reused) between two fetches.
        d_->statement = prepareStatement(db.impl()->att, d_->transaction.impl()->tra, text);
        d_->result =
            std::make_unique<ResultCursor>(db.impl()->att, d_->transaction.impl()->tra, *d_->statement, text, values);
    } catch (const FbException& e) {
        raise(e, db.connection(), sql, false);
    }
}

Cursor::~Cursor()
{
    if (!d_)
        return;
    d_->result.reset();
    d_->statement.reset();
    try {
        d_->transaction.commit();
    } catch (...) {
        // A read-only transaction: nothing is lost when it cannot end cleanly.
    }
}

const std::vector<Column>& Cursor::columns() const
{
    return *d_->statement->columns;
}

int Cursor::fieldIndex(const QString& name) const
{
    return indiceColuna(columns(), name);
}

bool Cursor::fetch(std::vector<Value>& row)
{
    if (d_->ended)
        return false;
    try {
        if (!d_->result->fetch()) {
            d_->ended = true;
            d_->result.reset();
            return false;
        }
    } catch (const FbException& e) {
        raise(e, d_->transaction.database().connection(), d_->sql, false);
    }
    const std::size_t n = d_->statement->outCols.size();
    row.resize(n);
    for (std::size_t i = 0; i < n; ++i)
        row[i] = d_->result->column(i);
    return true;
}

int Query::fieldIndex(const QString& name) const
{
    return indiceColuna(columns(), name);
}

const Value& Query::field(int index) const
{
    static const Value kNull;
    const std::size_t ncols = columns().size();
    if (row_ >= rows_.size() || index < 0 || std::size_t(index) >= ncols) {
        if (index < 0 || std::size_t(index) >= ncols)
            throw DbError(QStringLiteral("Campo inexistente: %1").arg(index), 0, {}, sql_);
        return kNull;
    }
    return rows_[row_][std::size_t(index)];
}

const Value& Query::field(const QString& name) const
{
    const int i = fieldIndex(name);
    if (i < 0)
        throw DbError(QStringLiteral("Campo inexistente: %1").arg(name), 0, {}, sql_);
    return field(i);
}

} // namespace tavrin::db
