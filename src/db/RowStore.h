#pragma once
// The rows of a dataset as read from the database, kept column by column in
// blocks of 1,024 rows: one 64-bit word per cell for integers, money,
// Booleans, floating numbers, dates and times; the UTF-8 bytes of texts (the
// bytes of binary blobs) one after another, with where each cell's bytes
// end; a bit per cell for nulls. A Value is made only when a cell is read,
// so a large result costs little more than its data. Rows are only
// appended (while a dataset reads its rows); a row changed afterwards is
// kept by the dataset as values of its own.
#include "db/Value.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tavrin::db {

class RowStore {
public:
    // One column per type given; a Null column stays null and takes no room.
    void reset(std::vector<Value::Type> types);
    std::uint32_t size() const { return count_; }
    // Appends a row: one value per column (a value of another type is
    // converted to the column's; a value that does not convert is null).
    void append(const std::vector<Value>& row);
    // Gives back what the last block reserved beyond its rows.
    void shrink();

    Value value(std::uint32_t row, int column) const;
    void read(std::uint32_t row, std::vector<Value>& out) const;

private:
    static constexpr unsigned kShift = 10;
    static constexpr std::uint32_t kBlockRows = 1u << kShift;
    struct Block {
        std::vector<std::int64_t> words; // word columns: one per row
        std::vector<std::uint32_t> ends; // text and byte columns: where each row's bytes end
        std::string bytes;
        std::vector<std::uint64_t> nulls; // a bit per row; empty while the block has no null
    };
    struct Column {
        Value::Type type = Value::Type::Null;
        std::vector<Block> blocks;
    };
    static bool holdsBytes(Value::Type t) { return t == Value::Type::Text || t == Value::Type::Bytes; }
    Value decode(const Column& c, std::uint32_t row) const;

    std::vector<Column> columns_;
    std::uint32_t count_ = 0;
};

} // namespace tavrin::db
