/*
 * Keeps named datasets and queries on one connection. The protected functions append an object and
 * return a reference, which a derived class can store in its own members because the lists here
 * are built first. Lookups by name scan in declaration order and ignore case, so the first of two
 * equal names wins.
 */
#include "db/DataModule.h"

#include "db/DbError.h"

namespace tavrin::db {

// The connection is held by reference and must outlive the module.
DataModule::DataModule(QString name, Database& db) : name_(std::move(name)), db_(db)
{}

DataModule::~DataModule() = default;

Dataset& DataModule::dataset(const QString& name, const QString& commandText)
{
    // The object sits behind a unique_ptr, so the returned reference stays valid as more are
    // added.
    datasets_.push_back(std::make_unique<Dataset>(name, &db_, commandText));
    return *datasets_.back();
}

Dataset& DataModule::memoryDataset(const QString& name)
{
    datasets_.push_back(std::make_unique<Dataset>(name));
    return *datasets_.back();
}

Query& DataModule::query(const QString& name, const QString& sql)
{
    auto q = std::make_unique<Query>(db_);
    q->setSql(sql);
    queries_.push_back({name, sql, std::move(q)});
    return *queries_.back().query;
}

std::vector<Dataset*> DataModule::datasets() const
{
    std::vector<Dataset*> r;
    for (const auto& d : datasets_)
        r.push_back(d.get());
    return r;
}

std::vector<Query*> DataModule::queries() const
{
    std::vector<Query*> r;
    for (const auto& q : queries_)
        r.push_back(q.query.get());
    return r;
}

Dataset* DataModule::findDataset(const QString& name) const
{
    for (const auto& d : datasets_)
        if (d->name().compare(name, Qt::CaseInsensitive) == 0)
            return d.get();
    return nullptr;
}

Dataset& DataModule::operator[](const QString& name) const
{
    if (Dataset* d = findDataset(name))
        return *d;
    throw DbError(QStringLiteral("%1: conjunto de dados '%2' não existe").arg(name_, name));
}

Query* DataModule::findQuery(const QString& name) const
{
    for (const auto& q : queries_)
        if (q.name.compare(name, Qt::CaseInsensitive) == 0)
            return q.query.get();
    return nullptr;
}

// Matches by address, not by text; a query that is not in this module gives a null string.
QString DataModule::defaultSql(const Query& query) const
{
    for (const auto& q : queries_)
        if (q.query.get() == &query)
            return q.sql;
    return {};
}

void DataModule::restoreDefaults()
{
    // In-memory datasets have no database and are skipped, so they keep their rows.
    for (auto& d : datasets_)
        if (d->database())
            d->restoreDefaultCommandText();
    // A query whose text was replaced gets its first text back; one with the same text is just
    // closed.
    for (auto& q : queries_)
        if (q.query->sql() != q.sql)
            q.query->setSql(q.sql);
        else
            q.query->close();
}

void declareFields(Dataset& ds, const std::vector<FieldSpec>& fields)
{
    for (const FieldSpec& f : fields)
        ds.addField(QString::fromLatin1(f.name), f.type, f.size);
}

} // namespace tavrin::db
