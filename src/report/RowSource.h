#pragma once
// Rows a report walks through: a materialised query result, one row after
// the other. The database layer feeds reports through an adapter that fills
// a MemoryRowSource (or implements RowSource itself).
#include "core/Currency.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <concepts>
#include <cstdint>
#include <type_traits>
#include <variant>
#include <vector>

namespace tavrin::report {

// One value of a row: null, text, amount, date or integer.
class Value {
public:
    using Data = std::variant<std::monostate, QString, Currency, QDate, std::int64_t>;
    Value() = default;
    Value(const QString& s) : d_(s) {}
    Value(const char* s) : d_(QString::fromUtf8(s)) {}
    Value(Currency c) : d_(c) {}
    Value(QDate d) : d_(d) {}
    template <std::integral I>
        requires(!std::is_same_v<I, bool>)
    Value(I i) : d_(std::int64_t(i)) {}

    bool isNull() const { return std::holds_alternative<std::monostate>(d_); }
    const Data& data() const { return d_; }

    // Conversions a report needs; a null gives the empty text, zero or a null date.
    QString text() const;
    Currency currency() const;
    QDate date() const;
    std::int64_t integer() const;
    // The value as printed: amounts and integers through the mask (default
    // "#,##0.00" for amounts), dates as dd/MM/yyyy unless a mask is given.
    QString formatted(const QString& mask = {}) const;

    bool operator==(const Value& o) const { return d_ == o.d_; }

private:
    Data d_;
};

// A forward-only view of a result set, columns found by name (case-insensitive).
class RowSource {
public:
    virtual ~RowSource() = default;
    virtual int rowCount() const = 0;
    virtual int columnIndex(const QString& name) const = 0;   // -1 when absent
    virtual Value value(int row, int column) const = 0;
};

// A row source held in memory.
class MemoryRowSource : public RowSource {
public:
    MemoryRowSource() = default;
    explicit MemoryRowSource(QStringList columns) : columns_(std::move(columns)) {}
    void setColumns(QStringList columns) { columns_ = std::move(columns); }
    const QStringList& columns() const { return columns_; }
    void addRow(std::vector<Value> row);

    int rowCount() const override { return int(rows_.size()); }
    int columnIndex(const QString& name) const override;
    Value value(int row, int column) const override;

private:
    QStringList columns_;
    std::vector<std::vector<Value>> rows_;
};

// The current row of a report, as band handlers and fields read it.
class Row {
public:
    Row() = default;
    Row(const RowSource* src, int index) : src_(src), index_(index) {}
    bool valid() const { return src_ && index_ >= 0 && index_ < src_->rowCount(); }
    int index() const { return index_; }
    // Unknown columns and invalid rows give a null value.
    Value operator[](const QString& column) const;
    QString text(const QString& c) const { return (*this)[c].text(); }
    Currency currency(const QString& c) const { return (*this)[c].currency(); }
    QDate date(const QString& c) const { return (*this)[c].date(); }
    std::int64_t integer(const QString& c) const { return (*this)[c].integer(); }
    bool isNull(const QString& c) const { return (*this)[c].isNull(); }

private:
    const RowSource* src_ = nullptr;
    int index_ = -1;
};

} // namespace tavrin::report
