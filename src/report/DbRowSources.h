#pragma once
// Row sources over the database layer's results, read where they stand:
// a query's rows through its cursor, a dataset's visible rows (index order
// and filter applied) by position, a select fetched from the server as the
// layout goes. Nothing is copied but the one row a group footer may look
// back to.
//
//   auto rows = std::make_shared<QueryRowSource>(std::move(query));   // owns it
//   rel.setRows(std::make_shared<DatasetRowSource>(dm.cdsTBCaixa));   // the data module keeps it
#include "report/RowSource.h"

#include <memory>

#include "db/Database.h"

namespace tavrin::db {
class Query;
class Dataset;
class Cursor;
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

// A select read through a cursor as the layout asks for its rows: only the
// current row and the one before it are held, so a year's movements cost the
// memory of two. The select runs when a row is first asked for; a walk that
// goes back further than one row (the report laid out again) runs it again,
// and so does rowCount() (as a count), which the layout never needs.
class CursorRowSource : public RowSource {
public:
    CursorRowSource(db::Database& banco, QString sql, db::Params params = {});
    ~CursorRowSource() override;

    int rowCount() const override;
    bool hasRow(int row) const override;
    int columnIndex(const QString& name) const override;
    db::Value value(int row, int column) const override;

private:
    void restart() const;
    bool reach(int row) const; // moves on to `row`; false past the end

    db::Database& banco_;
    QString sql_;
    db::Params params_;
    mutable std::unique_ptr<db::Cursor> cursor_;
    mutable ColumnNames columns_;
    mutable int pos_ = -1; // the row in current_
    mutable bool ended_ = false;
    mutable std::vector<db::Value> current_, previous_, next_;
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
