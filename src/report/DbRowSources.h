#pragma once
// Row sources over the database layer's results, read where they stand:
// a query's rows through its cursor, a dataset's visible rows (index order
// and filter applied) by position. Nothing is copied but the one row a
// group footer may look back to.
//
//   auto rows = std::make_shared<QueryRowSource>(std::move(query));   // owns it
//   rel.setRows(std::make_shared<DatasetRowSource>(dm.cdsTBCaixa));   // the data module keeps it
#include "report/RowSource.h"

#include <memory>

#include "db/Database.h"

namespace tavrin::db {
class Query;
class Dataset;
} // namespace tavrin::db

namespace tavrin::report {

// An open query. The source moves the query's cursor: the caller does not
// navigate it while a report reads it.
class QueryRowSource : public RowSource {
public:
    explicit QueryRowSource(db::Query& query);
    explicit QueryRowSource(std::unique_ptr<db::Query> query);
    ~QueryRowSource() override;

    int rowCount() const override;
    int columnIndex(const QString& name) const override;
    db::Value value(int row, int column) const override;

private:
    std::unique_ptr<db::Query> owned_;
    db::Query* query_;
    // Cursor position, and the row before it as it was read.
    mutable int pos_ = -1;
    mutable std::vector<db::Value> previous_;
};

// An open dataset; it must outlive the source.
class DatasetRowSource : public RowSource {
public:
    explicit DatasetRowSource(const db::Dataset& dataset) : dataset_(dataset) {}

    int rowCount() const override;
    int columnIndex(const QString& name) const override;
    db::Value value(int row, int column) const override;

private:
    const db::Dataset& dataset_;
};

// The rows of an open query, copied so that the report outlives the query.
std::shared_ptr<MemoryRowSource> copyRows(const db::Query& query);

// Runs `sql` with its bound parameters and keeps the rows in memory under
// the query's column names.
std::shared_ptr<MemoryRowSource> queryRows(db::Database& banco, const QString& sql, const db::Params& params = {});

} // namespace tavrin::report
