/*
 * Keeps rows reachable by number whether they are still in the store or held as a Row. The arrays
 * indexed by RowId grow together, and onHeap_ tells the readers which of the two places to use.
 * Adding, linking and showing a row are separate steps: add gives a number, link puts it in the
 * order, and Index::add needs its view position to be set already.
 */
#include "db/DatasetRows.h"

#include <algorithm>

namespace tavrin::db {

void RowTable::reset(std::vector<Value::Type> types)
{
    store.reset(std::move(types));
    deleted.clear();
    viewPos_.clear();
    prev_.clear();
    next_.clear();
    onHeap_.clear();
    heap_.clear();
    head_ = tail_ = kNoRow;
}

void RowTable::adoptStored()
{
    const RowId n = store.size();
    viewPos_.assign(n, -1);
    onHeap_.assign(n, 0);
    prev_.resize(n);
    next_.resize(n);
    for (RowId i = 0; i < n; ++i) {
        // Three rows give the chain 0, 1, 2, with kNoRow before the first and after the last.
        prev_[i] = i == 0 ? kNoRow : i - 1;
        next_[i] = i + 1 == n ? kNoRow : i + 1;
    }
    head_ = n ? 0 : kNoRow;
    tail_ = n ? n - 1 : kNoRow;
}

RowId RowTable::add(std::unique_ptr<Row> row)
{
    const auto id = RowId(viewPos_.size());
    // kNoRow marks the ends of the chain, so it can never be given to a row.
    if (id == kNoRow)
        throw DbError(QStringLiteral("Linhas demais para um conjunto de dados"));
    viewPos_.push_back(-1);
    prev_.push_back(kNoRow);
    next_.push_back(kNoRow);
    onHeap_.push_back(1);
    heap_.emplace(id, std::move(row));
    return id;
}

Dataset::Row& RowTable::hold(RowId id)
{
    // Later calls return the same Row. The reference stays valid until drop, because the map owns
    // the row through a pointer.
    if (Row* r = held(id))
        return *r;
    auto r = std::make_unique<Row>();
    store.read(id, r->values);
    Row& out = *r;
    heap_.emplace(id, std::move(r));
    onHeap_[id] = 1;
    return out;
}

void RowTable::drop(RowId id)
{
    // Leaves the links alone, so a row still in the order must be unlinked first.
    heap_.erase(id);
    onHeap_[id] = 0;
    // The number is not used again; a stored row's copy stays unused in the store.
}

Value RowTable::cell(RowId id, int field) const
{
    if (const Row* r = held(id))
        return std::size_t(field) < r->values.size() ? r->values[std::size_t(field)] : Value();
    return store.value(id, field);
}

void RowTable::read(RowId id, std::vector<Value>& out) const
{
    if (const Row* r = held(id))
        out = r->values;
    else
        store.read(id, out);
}

void RowTable::link(RowId id, RowId before)
{
    // With the order 0, 1, linking 2 before 1 finds 0 as its predecessor and gives 0, 2, 1. The
    // row must not be in the order already.
    const RowId after = before == kNoRow ? tail_ : prev_[before];
    prev_[id] = after;
    next_[id] = before;
    if (after == kNoRow)
        head_ = id;
    else
        next_[after] = id;
    if (before == kNoRow)
        tail_ = id;
    else
        prev_[before] = id;
}

void RowTable::unlink(RowId id)
{
    const RowId p = prev_[id], n = next_[id];
    if (p == kNoRow)
        head_ = n;
    else
        next_[p] = n;
    if (n == kNoRow)
        tail_ = p;
    else
        prev_[n] = p;
    prev_[id] = next_[id] = kNoRow;
}

void Dataset::Index::add(RowTable& rows, RowId id)
{
    auto& b = buckets[keyOf(rows, id)];
    const std::int32_t pos = rows.viewPos(id);
    // Finds the place by view position: a row at 3 goes between those at 1 and 5.
    const auto at =
        std::upper_bound(b.begin(), b.end(), pos, [&rows](std::int32_t p, RowId x) { return p < rows.viewPos(x); });
    b.insert(at, id);
}

void Dataset::Index::remove(RowId id, std::size_t key)
{
    // The key must be the one the row was added under; with an unknown key nothing happens.
    auto it = buckets.find(key);
    if (it == buckets.end())
        return;
    auto& b = it->second;
    b.erase(std::remove(b.begin(), b.end(), id), b.end());
    if (b.empty())
        buckets.erase(it);
}

Value::Type storedType(const Field& f)
{
    if (f.kind == FieldKind::Lookup)
        return Value::Type::Null;
    switch (f.type) {
    case FieldType::String:
    case FieldType::FixedChar:
    case FieldType::Memo:
        return Value::Type::Text;
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::LargeInt:
        return Value::Type::Integer;
    case FieldType::Currency:
        return Value::Type::Money;
    case FieldType::Float:
        return Value::Type::Double;
    case FieldType::Date:
        return Value::Type::Date;
    case FieldType::Time:
        return Value::Type::Time;
    case FieldType::DateTime:
        return Value::Type::DateTime;
    case FieldType::Boolean:
        return Value::Type::Boolean;
    case FieldType::Blob:
        return Value::Type::Bytes;
    }
    return Value::Type::Text;
}

QStringList splitNames(const QString& fields)
{
    QStringList out;
    for (const QString& f : fields.split(u';', Qt::SkipEmptyParts)) {
        // "A; ;B" gives A and B: parts with nothing but blanks are dropped.
        const QString t = f.trimmed();
        if (!t.isEmpty())
            out.append(t);
    }
    return out;
}

} // namespace tavrin::db
