#pragma once
// How a dataset holds its rows (inside the data layer; Dataset*.cpp).
//
// Every row has a number (RowId). The rows as read stay in a RowStore,
// column by column; a row inserted here, or changed, deleted or posted
// since it was read, is a Row of its own (values, and the values as read
// once it changed), and the store's copy is no longer used. The order of
// the rows (as read, inserted rows in their place) is a list threaded
// through arrays by number, so inserting and deleting anywhere cost the
// same for every row; the visible rows are a separate view (Dataset).
#include "db/Dataset.h"
#include "db/RowStore.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <unordered_map>
#include <vector>

namespace tavrin::db {

using RowId = std::uint32_t;
inline constexpr RowId kNoRow = std::numeric_limits<RowId>::max();

struct Dataset::Row {
    enum Status : std::uint8_t { Unchanged, Inserted, Modified };
    std::vector<Value> values;
    std::unique_ptr<std::vector<Value>> original; // as read; kept only once the row changed
    Status status = Unchanged;
    bool applied = false; // written by the apply under way
    bool deleted = false; // waiting in the change log to be deleted
    long seq = 0;         // order of the last change, for applying

    const std::vector<Value>& asRead() const { return original ? *original : values; }
};

class RowTable {
public:
    using Row = Dataset::Row;

    RowStore store;             // the rows as read
    std::vector<RowId> deleted; // rows deleted and not yet applied, in order

    // Forgets every row; the store takes one column of each type.
    void reset(std::vector<Value::Type> types);
    // Numbers the rows the store was given, in order.
    void adoptStored();

    RowId add(std::unique_ptr<Row> row); // a new number, not yet in the order
    Row* held(RowId id) const
    { // nullptr while the row is the store's
        return onHeap_[id] ? heap_.find(id)->second.get() : nullptr;
    }
    Row& hold(RowId id); // the row as a Row of its own (from the store when needed)
    void drop(RowId id); // forgets a held row for good
    template <class F>
    void forEachHeld(F f)
    {
        for (auto& [id, row] : heap_)
            f(id, *row);
    }

    Value cell(RowId id, int field) const;
    void read(RowId id, std::vector<Value>& out) const;

    // The order of the rows.
    RowId first() const { return head_; }
    RowId next(RowId id) const { return next_[id]; }
    void link(RowId id, RowId before); // before kNoRow: at the end
    void unlink(RowId id);

    // The row's place in the dataset's view; -1 when hidden.
    std::int32_t& viewPos(RowId id) { return viewPos_[id]; }
    void hideAll() { std::fill(viewPos_.begin(), viewPos_.end(), -1); }

private:
    std::vector<std::int32_t> viewPos_;
    std::vector<RowId> prev_, next_;
    std::vector<std::uint8_t> onHeap_;
    std::unordered_map<RowId, std::unique_ptr<Row>> heap_;
    RowId head_ = kNoRow, tail_ = kNoRow;
};

// A hash index on some fields: the visible rows by the hash of their key,
// each bucket in view order. Valid while the view keeps its order.
struct Dataset::Index {
    std::vector<int> fields;
    bool caseInsensitive = false;
    std::unordered_map<std::size_t, std::vector<RowId>> buckets;

    std::size_t keyOf(const std::vector<Value>& vals) const
    { // the values of `fields`, in order
        std::size_t h = 0;
        for (const Value& v : vals)
            h = h * 1000003u ^ v.hash(caseInsensitive);
        return h;
    }
    std::size_t keyOf(const RowTable& rows, RowId id) const
    {
        std::size_t h = 0;
        for (int f : fields)
            h = h * 1000003u ^ rows.cell(id, f).hash(caseInsensitive);
        return h;
    }
    void add(RowTable& rows, RowId id);
    void remove(RowId id, std::size_t key);
};

// The Value type a field's values have once coerced; Null for lookup
// fields, which are worked out when read.
Value::Type storedType(const Field& f);

// "A;B" as names.
QStringList splitNames(const QString& fields);

} // namespace tavrin::db

namespace tavrin::db {

// Points the hooks at a row for as long as it lives.
class Dataset::EvalScope {
public:
    EvalScope(const Dataset& ds, RowId id, const std::vector<Value>* values = nullptr)
        : ds_(const_cast<Dataset&>(ds)), old_(ds.eval_)
    {
        ds_.eval_.id = id;
        ds_.eval_.values = values;
    }
    ~EvalScope() { ds_.eval_ = old_; }
    EvalScope(const EvalScope&) = delete;
    EvalScope& operator=(const EvalScope&) = delete;

private:
    Dataset& ds_;
    EvalRow old_;
};

} // namespace tavrin::db
