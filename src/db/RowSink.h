#pragma once
// Takes a select's rows one at a time as they are fetched, so a large
// result is never held twice (as a query's rows and by whoever takes
// them). Inside the data layer: a dataset reads its rows this way.
#include "db/Column.h"
#include "db/Value.h"

#include <vector>

namespace tavrin::db {

class RowSink {
public:
    virtual ~RowSink() = default;
    // The result's columns, before the first row.
    virtual void columns(const std::vector<Column>& cols) = 0;
    // One row, in column order; the values may be moved from (the vector
    // is reused for the next row).
    virtual void row(std::vector<Value>& values) = 0;
};

} // namespace tavrin::db
