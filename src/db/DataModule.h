#pragma once
// A data module: one class that owns the named datasets and plain query
// objects a group of forms shares, all on one connection.
//
//   class TdmExemplo : public db::DataModule {
//   public:
//       explicit TdmExemplo(db::Database& db);
//       db::Dataset& cdsTBOrgao;        // = dataset("cdsTBOrgao", kSqlTBOrgao)
//       db::Query& sConsulta;           // = query("sConsulta", "select * from TBORGAO")
//   };
//   auto dm = db::sharedModule<TdmExemplo>(banco);   // the existing one, or a new one
//
// sharedModule keeps one instance per class: a form that finds the module
// already created uses it, and the instance is freed when its last owner
// lets its handle go. Modules that live for the whole run (the connection
// modules) simply keep a handle of their own.
//
// Every dataset and query keeps the text it was created with: forms that
// replace the command text call restoreDefaults() (or the dataset's
// restoreDefaultCommandText) when they close.
#include "db/Dataset.h"
#include "db/Query.h"

#include <QString>
#include <deque>
#include <memory>
#include <utility>
#include <vector>

namespace tavrin::db {

class DataModule {
public:
    DataModule(QString name, Database& db);
    virtual ~DataModule();
    DataModule(const DataModule&) = delete;
    DataModule& operator=(const DataModule&) = delete;

    const QString& name() const { return name_; }
    Database& database() const { return db_; }

    // The module's datasets and queries, in declaration order.
    std::vector<Dataset*> datasets() const;
    std::vector<Query*> queries() const;
    Dataset* findDataset(const QString& name) const; // nullptr when absent
    // A dataset by its name; throws DbError when the module has none.
    Dataset& operator[](const QString& name) const;
    Query* findQuery(const QString& name) const;
    QString defaultSql(const Query& q) const; // the text the query was created with

    // Closes every dataset and query and puts back the texts they were
    // created with.
    void restoreDefaults();

protected:
    // Declares a named dataset (its client-dataset name) with its default
    // command text, on the module's connection.
    Dataset& dataset(const QString& name, const QString& commandText);
    // An in-memory dataset (no command text, no connection).
    Dataset& memoryDataset(const QString& name);
    // Declares a plain query object with its default text (may be empty).
    Query& query(const QString& name, const QString& sql = {});

private:
    QString name_;
    Database& db_;
    std::deque<std::unique_ptr<Dataset>> datasets_;
    struct NamedQuery {
        QString name, sql;
        std::unique_ptr<Query> query;
    };
    std::deque<NamedQuery> queries_;
};

// One column of a persistent field list (the columns of a table).
struct FieldSpec {
    const char* name;
    FieldType type;
    int size = 0;
};
// Declares the fields on the dataset, in order.
void declareFields(Dataset& ds, const std::vector<FieldSpec>& fields);

// The shared instance of a module class: alive while any handle holds it.
template <class T>
std::weak_ptr<T>& sharedModuleSlot()
{
    static std::weak_ptr<T> slot;
    return slot;
}

// The existing instance of T, or nullptr when nobody holds one.
template <class T>
std::shared_ptr<T> currentModule()
{
    return sharedModuleSlot<T>().lock();
}

// The existing instance of T, or a new one built with `args`.
template <class T, class... A>
std::shared_ptr<T> sharedModule(A&&... args)
{
    auto& slot = sharedModuleSlot<T>();
    if (auto existing = slot.lock())
        return existing;
    auto created = std::make_shared<T>(std::forward<A>(args)...);
    slot = created;
    return created;
}

} // namespace tavrin::db
