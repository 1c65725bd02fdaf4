/*
 * Keeps view_, the ordered list of visible row ids, in step with the filter and the index fields,
 * and finds rows in it by value. rebuildView walks the stored rows, filters, sorts and settles the
 * cursor, while placeInView slots in one posted row. The position kept for each row and the hash
 * indexes derive from view_, so a change other than a plain append must be followed by
 * viewChanged; ensurePositions then renumbers on demand. locate and lookup share findRow, but
 * locate scans by itself for partial keys.
 */
#include "db/Dataset.h"

#include "db/DatasetRows.h"

#include <algorithm>

// The visible rows (filter and index order applied), their hash indexes,
// and the searches that use them.

namespace tavrin::db {

// The rows changed place: positions and indexes are worked out again when
// next needed.
void Dataset::viewChanged()
{
    positionsValid_ = false;
    indexes_.clear();
}

void Dataset::ensurePositions() const
{
    if (positionsValid_)
        return;
    // Hidden rows must lose their old position first, because the loop below numbers only the rows
    // in view_.
    rows_->hideAll();
    for (std::size_t i = 0; i < view_.size(); ++i)
        rows_->viewPos(view_[i]) = int(i);
    positionsValid_ = true;
    indexes_.clear();
}

// Compares field by field, and the first difference decides. Rows equal in all fields give false
// both ways, as the standard ordering algorithms require.
bool Dataset::viewLess(RowId a, RowId b, const std::vector<int>& idx) const
{
    for (int i : idx) {
        const int c = Value::compare(rows_->cell(a, i), rows_->cell(b, i));
        if (c != 0)
            return c < 0;
    }
    return false;
}

// Puts the visible rows in the order of the index fields (stable: rows
// alike keep the order they were read in).
void Dataset::sortView()
{
    const std::vector<int> idx = indexesOf(indexFields_);
    const std::size_t n = view_.size(), k = idx.size();
    // Each key read once, not once per comparison.
    std::vector<Value> keys(n * k);
    // Keys lie flat, k per row: with k = 3, field 1 of row 2 is at 2 * 3 + 1 = 7.
    for (std::size_t r = 0; r < n; ++r)
        for (std::size_t j = 0; j < k; ++j)
            keys[r * k + j] = rows_->cell(view_[r], idx[j]);
    std::vector<std::uint32_t> order(n);
    for (std::size_t r = 0; r < n; ++r)
        order[r] = std::uint32_t(r);
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        for (std::size_t j = 0; j < k; ++j) {
            const int c = Value::compare(keys[a * k + j], keys[b * k + j]);
            if (c != 0)
                return c < 0;
        }
        return false;
    });
    // view_ is replaced here but positions and indexes are not touched, so the caller has to run
    // viewChanged afterwards.
    std::deque<RowId> sorted;
    for (std::uint32_t r : order)
        sorted.push_back(view_[r]);
    view_.swap(sorted);
}

void Dataset::rebuildView(RowId keep)
{
    // The current row is remembered by id, since its position means nothing once view_ is
    // refilled. With an empty view there is none to remember.
    const RowId current = keep != kNoRow ? keep : (pos_ < int(view_.size()) ? view_[std::size_t(pos_)] : kNoRow);
    view_.clear();
    const bool filtering = filtered_ && filter_;
    for (RowId id = rows_->first(); id != kNoRow; id = rows_->next(id)) {
        if (filtering) {
            // The predicate receives only the dataset, so the scope tells it which row is being
            // tested.
            EvalScope scope(*this, id);
            if (!filter_(*this))
                continue;
        }
        view_.push_back(id);
    }
    if (!indexFields_.isEmpty())
        sortView();
    viewChanged();
    ensurePositions();
    const auto it = current == kNoRow ? view_.end() : std::find(view_.begin(), view_.end(), current);
    // If the remembered row was filtered out, the cursor stays as near as it can: position 7 with
    // 5 rows left becomes 4, and with no rows it becomes 0.
    if (it != view_.end())
        pos_ = int(it - view_.begin());
    else
        pos_ = std::clamp(pos_, 0, std::max(0, int(view_.size()) - 1));
    eof_ = view_.empty();
    bof_ = view_.empty();
}

// Puts a posted row at its place in the visible rows without rebuilding
// them (posting in a loop stays linear) and makes it current when visible.
void Dataset::placeInView(RowId row, bool isNew, RowId before)
{
    const bool filtering = filtered_ && filter_;
    if (!isNew && indexFields_.isEmpty() && !filtering)
        return; // stays where it is
    // Without index fields no key tells where a row that passes the filter again belongs, so the
    // view is rebuilt in stored order.
    if (!isNew && indexFields_.isEmpty()) {
        rebuildView(row);
        return;
    }
    if (!isNew) {
        // The row leaves its old place before the search below, which relies on the remaining rows
        // being sorted; its new key could break that order.
        auto it = std::find(view_.begin(), view_.end(), row);
        if (it != view_.end())
            view_.erase(it);
        viewChanged();
    }
    if (filtering) {
        bool ok;
        {
            EvalScope scope(*this, row);
            ok = filter_(*this);
        }
        if (!ok) {
            rows_->viewPos(row) = -1;
            pos_ = std::clamp(pos_, 0, std::max(0, int(view_.size()) - 1));
            return;
        }
    }
    std::deque<RowId>::iterator at;
    if (!indexFields_.isEmpty()) {
        const std::vector<int> idx = indexesOf(indexFields_);
        // upper_bound puts the row after those with equal keys.
        at = std::upper_bound(view_.begin(), view_.end(), row, [&](RowId a, RowId b) { return viewLess(a, b, idx); });
    } else if (before != kNoRow) {
        // If `before` is not visible, find gives end() and the row is appended.
        at = std::find(view_.begin(), view_.end(), before);
    } else {
        at = view_.end();
    }
    // Tested before the insert, which invalidates deque iterators. An edited row has already been
    // through viewChanged, so only new rows can take the append shortcut below.
    const bool atEnd = at == view_.end();
    const auto placed = view_.insert(at, row);
    pos_ = int(placed - view_.begin());
    if (atEnd && positionsValid_) {
        // Appended: every other row keeps its place, the indexes take the new one.
        rows_->viewPos(row) = pos_;
        for (auto& ix : indexes_)
            ix->buckets[ix->keyOf(*rows_, row)].push_back(row);
    } else {
        viewChanged();
    }
}

void Dataset::setIndexFieldNames(const QString& fields)
{
    indexesOf(fields); // unknown names fail here
    indexFields_ = fields;
    // On an inactive dataset the order is only stored, and the next rebuildView applies it. Unlike
    // the filter setters, this one keeps the current row instead of going to the first.
    if (active()) {
        checkBrowse("sort");
        rebuildView(kNoRow);
        notify(Event::Reset);
    }
}

void Dataset::setFilter(std::function<bool(const Dataset&)> predicate)
{
    filter_ = std::move(predicate);
    // While filtering is off the predicate is only stored, and setFiltered brings it into force.
    if (active() && filtered_) {
        checkBrowse("filter");
        rebuildView(kNoRow);
        first();
        notify(Event::Reset);
    }
}

void Dataset::setFiltered(bool on)
{
    filtered_ = on;
    if (active()) {
        checkBrowse("filter");
        rebuildView(kNoRow);
        first();
        notify(Event::Reset);
    }
}

// ------------------------------------------------------------- searching

namespace {
bool matches(const Value& have, const Value& want, bool ci, bool partial)
{
    // Null matches only null, so a search for null finds the unfilled fields.
    if (want.isNull() || have.isNull())
        return want.isNull() && have.isNull();
    // Text on either side makes both sides compare as text. `partial` counts only here: "Mar"
    // finds "Maria", while other types must be equal as a whole.
    if (want.type() == Value::Type::Text || have.type() == Value::Type::Text) {
        const Qt::CaseSensitivity cs = ci ? Qt::CaseInsensitive : Qt::CaseSensitive;
        return partial ? have.asString().startsWith(want.asString(), cs)
                       : QString::compare(have.asString(), want.asString(), cs) == 0;
    }
    return Value::compare(have, want) == 0;
}

// Below this many rows a plain scan is as quick as building an index.
constexpr std::size_t kIndexFrom = 32;
} // namespace

Dataset::Index* Dataset::indexFor(const std::vector<int>& fields, bool caseInsensitive) const
{
    // Has to come first: it drops the indexes if the view changed, so whatever the loop finds is
    // current. The returned pointer belongs to indexes_ and lasts until they are next cleared.
    ensurePositions();
    for (auto& ix : indexes_)
        if (ix->fields == fields && ix->caseInsensitive == caseInsensitive)
            return ix.get();
    auto ix = std::make_unique<Index>();
    ix->fields = fields;
    ix->caseInsensitive = caseInsensitive;
    ix->buckets.reserve(view_.size());
    // Filled in view order, so the first match in a bucket is also the first visible one, as in a
    // plain scan.
    for (RowId r : view_)
        ix->buckets[ix->keyOf(*rows_, r)].push_back(r);
    indexes_.push_back(std::move(ix));
    return indexes_.back().get();
}

// The visible row (0-based) whose fields equal the (coerced) values; -1 when
// none. Through an index when the dataset is large and the fields are stored.
int Dataset::findRow(const std::vector<int>& idx, const std::vector<Value>& want, bool caseInsensitive) const
{
    // The index is keyed on stored cells, while the scan reads through valueAt; outside Browse, or
    // with a lookup field, the scan is used. `want` needs one value per field, which both callers
    // check.
    bool indexable = view_.size() >= kIndexFrom && state_ == State::Browse;
    for (int i : idx)
        if (fields_[std::size_t(i)].kind == FieldKind::Lookup)
            indexable = false;
    if (!indexable) {
        for (int r = 0; r < int(view_.size()); ++r) {
            bool ok = true;
            for (std::size_t k = 0; k < idx.size() && ok; ++k)
                ok = matches(valueAt(r, idx[k]), want[k], caseInsensitive, false);
            if (ok)
                return r;
        }
        return -1;
    }
    const Index* ix = indexFor(idx, caseInsensitive);
    const auto it = ix->buckets.find(ix->keyOf(want));
    if (it == ix->buckets.end())
        return -1;
    // Sharing a bucket is not enough: each candidate passes the same test as in the scan.
    for (const RowId r : it->second) {
        bool ok = true;
        for (std::size_t k = 0; k < idx.size() && ok; ++k)
            ok = matches(rows_->cell(r, idx[k]), want[k], caseInsensitive, false);
        if (ok)
            return rows_->viewPos(r);
    }
    return -1;
}

bool Dataset::locate(const QString& fields, const std::vector<Value>& values, bool caseInsensitive, bool partialKey)
{
    checkBrowse("locate");
    const std::vector<int> idx = indexesOf(fields);
    if (idx.size() != values.size())
        throw DbError(
            QStringLiteral("%1: locate com %2 campos e %3 valores").arg(name_).arg(idx.size()).arg(values.size()));
    std::vector<Value> want;
    want.reserve(values.size());
    for (std::size_t k = 0; k < idx.size(); ++k) {
        const Field& f = fields_[std::size_t(idx[k])];
        // A text prefix skips coerce, so matches sees Text and tests the start of the field's text
        // whatever the field's type.
        want.push_back(values[k].type() == Value::Type::Text && partialKey ? values[k] : coerce(f.type, values[k]));
    }
    int found = -1;
    if (partialKey) {
        // An index finds whole keys only, so a prefix needs the scan.
        for (int r = 0; r < int(view_.size()) && found < 0; ++r) {
            bool ok = true;
            for (std::size_t k = 0; k < idx.size() && ok; ++k)
                ok = matches(valueAt(r, idx[k]), want[k], caseInsensitive, true);
            if (ok)
                found = r;
        }
    } else {
        found = findRow(idx, want, caseInsensitive);
    }
    // A failed search leaves the cursor and its flags as they were and notifies nobody.
    if (found < 0)
        return false;
    pos_ = found;
    eof_ = bof_ = false;
    notify(Event::Moved);
    return true;
}

// Reads from the matching row without moving the cursor. An empty Value can mean an inactive
// dataset, an unknown result field, a wrong number of values, no match, or a null field in the row
// found.
Value Dataset::lookup(const QString& fields, const std::vector<Value>& values, const QString& resultField) const
{
    if (!active())
        return {};
    const std::vector<int> idx = indexesOf(fields);
    const int res = fieldIndex(resultField);
    if (res < 0 || idx.size() != values.size())
        return {};
    std::vector<Value> want;
    want.reserve(values.size());
    for (std::size_t k = 0; k < idx.size(); ++k)
        want.push_back(coerce(fields_[std::size_t(idx[k])].type, values[k]));
    const int r = findRow(idx, want, false);
    return r < 0 ? Value() : valueAt(r, res);
}

} // namespace tavrin::db
