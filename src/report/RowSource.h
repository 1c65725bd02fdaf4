#pragma once
// Rows a report walks through, as db::Value cells found by column name.
// MemoryRowSource holds rows built in code; QueryRowSource and
// DatasetRowSource (report/DbRowSources.h) read a query or a dataset where
// it stands, without copying its rows.
#include "db/Value.h"

#include <QHash>
#include <QStringList>
#include <vector>

namespace tavrin::report {

// The value as a report prints it: amounts through the mask ("#,##0.00"
// when none is given), integers through the mask (plain digits when none),
// dates as dd/MM/yyyy unless a mask is given, texts as they are.
QString formatValue(const db::Value& v, const QString& mask = {});

// The place of a column in a list of names (case-insensitive); -1 when absent.
int columnIn(const QStringList& columns, const QString& name);

// A result's column names, found as columnIn() finds them. Each name asked
// for is remembered as it was spelled: a layout reads the same few columns
// of every row by name, and a year's rows would otherwise search the list
// again for each one.
class ColumnNames {
public:
    ColumnNames() = default;
    explicit ColumnNames(QStringList names) : names_(std::move(names)) {}
    const QStringList& names() const { return names_; }
    bool isEmpty() const { return names_.isEmpty(); }
    int indexOf(const QString& name) const;

private:
    QStringList names_;
    mutable QHash<QString, int> found_;
};

// A result set read row by row, columns found by name (case-insensitive).
// The layout engine asks for rows in order, going back at most one row (a
// group footer reads the last row of its group after the next row was seen).
class RowSource {
public:
    virtual ~RowSource() = default;
    virtual int rowCount() const = 0;
    // Whether the row exists. The layout asks this instead of counting, so a
    // cursor answers it by reading on, without knowing how many rows follow.
    virtual bool hasRow(int row) const { return row >= 0 && row < rowCount(); }
    virtual int columnIndex(const QString& name) const = 0; // -1 when absent
    // A row or column out of range reads null.
    virtual db::Value value(int row, int column) const = 0;
};

// A row source held in memory.
class MemoryRowSource : public RowSource {
public:
    MemoryRowSource() = default;
    explicit MemoryRowSource(QStringList columns) : columns_(std::move(columns)) {}
    // Rows already in column order, taken as they are.
    MemoryRowSource(QStringList columns, std::vector<std::vector<db::Value>> rows)
        : columns_(std::move(columns)), rows_(std::move(rows))
    {}
    void setColumns(QStringList columns) { columns_ = ColumnNames(std::move(columns)); }
    const QStringList& columns() const { return columns_.names(); }
    // Missing trailing values are null.
    void addRow(std::vector<db::Value> row);

    int rowCount() const override { return int(rows_.size()); }
    int columnIndex(const QString& name) const override;
    db::Value value(int row, int column) const override;

private:
    ColumnNames columns_;
    std::vector<std::vector<db::Value>> rows_;
};

// The current row of a report, as band handlers and fields read it.
class Row {
public:
    Row() = default;
    Row(const RowSource* src, int index) : src_(src), index_(index) {}
    bool valid() const { return src_ && src_->hasRow(index_); }
    int index() const { return index_; }
    // Unknown columns and invalid rows give a null value.
    db::Value operator[](const QString& column) const;
    // As printed (formatValue without a mask): "1.234,56", "05/03/2021".
    QString text(const QString& c) const { return formatValue((*this)[c]); }
    Currency currency(const QString& c) const;
    QDate date(const QString& c) const { return (*this)[c].asDate(); }
    std::int64_t integer(const QString& c) const { return (*this)[c].asInteger(); }
    bool isNull(const QString& c) const { return (*this)[c].isNull(); }

private:
    const RowSource* src_ = nullptr;
    int index_ = -1;
};

} // namespace tavrin::report
