/*
 * Carries each edit from a shared buffer to the row table and keeps the record of what changed.
 * insert and edit fill buffer_ and set state_; post moves the buffer into a row, while cancel just
 * drops it. Posting a change or deleting stamps the row with the next seq_, which gives the order
 * for applying. dirtyRows_ counts inserted and modified rows that are not deleted, and the deleted
 * list holds the rest, so changeCount can add the two without counting a row twice.
 */
#include "db/Dataset.h"

#include "db/DatasetRows.h"

#include <algorithm>

// Editing rows and the change log: insert, edit, post, delete, and taking
// the log back or forgetting it.

namespace tavrin::db {

void Dataset::insert()
{
    if (!active())
        throw DbError(QStringLiteral("%1: conjunto fechado").arg(name_));
    checkWritable("insert");
    checkBrowse("insert");
    buffer_.assign(fields_.size(), Value());
    // The new row will go before the current one, or to the end when the view is empty. Nothing
    // enters the row table until post.
    insertBefore_ = view_.empty() ? kNoRow : view_[std::size_t(pos_)];
    insertAtEnd_ = false;
    // Set before the hook, so onNewRecord runs in Insert state with a buffer of nulls to fill.
    state_ = State::Insert;
    if (onNewRecord)
        onNewRecord(*this);
    notify(Event::RowChanged);
}

void Dataset::append()
{
    insert();
    // insert has just pointed this at the current row, so the end position must be set after it.
    insertBefore_ = kNoRow;
    insertAtEnd_ = true;
}

void Dataset::edit()
{
    if (!active())
        throw DbError(QStringLiteral("%1: conjunto fechado").arg(name_));
    checkWritable("edit");
    // A second call keeps the buffer as it is; reading the row again would lose what was typed.
    if (state_ == State::Edit || state_ == State::Insert)
        return;
    if (view_.empty()) {
        insert();
        return;
    } // editing an empty dataset starts a new row
    editRow_ = view_[std::size_t(pos_)];
    rows_->read(editRow_, buffer_);
    state_ = State::Edit;
}

void Dataset::post()
{
    if (state_ != State::Edit && state_ != State::Insert)
        return;
    // Runs before the required check, so the hook can still fill in a missing value. When the
    // check throws, state and buffer are kept and the user can correct the row.
    if (beforePost)
        beforePost(*this);
    for (std::size_t i = 0; i < fields_.size(); ++i)
        if (fields_[i].kind == FieldKind::Data && fields_[i].required && buffer_[i].isNull())
            throw DbError(QStringLiteral("O campo '%1' deve ter um valor.").arg(fields_[i].label()));
    RowId id;
    std::vector<std::size_t> oldKeys;
    if (state_ == State::Insert) {
        auto r = std::make_unique<Row>();
        r->values = buffer_;
        r->status = Row::Inserted;
        r->seq = ++seq_;
        id = rows_->add(std::move(r));
        rows_->link(id, insertAtEnd_ ? kNoRow : insertBefore_);
        ++dirtyRows_;
    } else {
        id = editRow_;
        // Taken before the values are replaced, because a bucket can be found only by the old
        // hash.
        for (auto& ix : indexes_)
            oldKeys.push_back(ix->keyOf(*rows_, id));
        // A posted row keeps its values as its own from now on.
        Row& row = rows_->hold(id);
        bool changed = false;
        for (std::size_t i = 0; i < fields_.size(); ++i)
            if (fields_[i].kind == FieldKind::Data && row.values[i] != buffer_[i])
                changed = true;
        if (changed && row.status == Row::Unchanged) {
            // Only the first change saves the values as read. With 10 posted as 20 and then as 30,
            // original still holds 10. An inserted row stays Inserted and gets no original.
            row.original = std::make_unique<std::vector<Value>>(std::move(row.values));
            row.status = Row::Modified;
            ++dirtyRows_;
        }
        row.values = buffer_;
        if (changed)
            row.seq = ++seq_;
    }
    // Saved now because finishEditing resets the state and insertBefore_.
    const bool isNew = state_ == State::Insert;
    const RowId before = insertAtEnd_ ? kNoRow : insertBefore_;
    finishEditing();
    // Recalculated before the keys are compared, so the new hash sees the new calculated values.
    // For an inserted row oldKeys is empty and the loop below does nothing.
    calc(rows_->held(id)->values);
    // An edited row whose key changed moves to its new bucket.
    for (std::size_t k = 0; k < oldKeys.size() && k < indexes_.size(); ++k) {
        Index& ix = *indexes_[k];
        if (ix.keyOf(*rows_, id) != oldKeys[k]) {
            ix.remove(id, oldKeys[k]);
            ix.add(*rows_, id);
        }
    }
    placeInView(id, isNew, before);
    eof_ = bof_ = view_.empty();
    if (afterPost)
        afterPost(*this);
    notify(Event::Reset);
}

void Dataset::finishEditing()
{
    state_ = State::Browse;
    buffer_.clear();
    editRow_ = kNoRow;
    insertBefore_ = kNoRow;
}

void Dataset::cancel()
{
    if (state_ != State::Edit && state_ != State::Insert)
        return;
    finishEditing();
    notify(Event::Reset);
}

// Call it while the row still has the values it was indexed with, since the bucket is found by
// their hash.
void Dataset::forgetRow(RowId row)
{
    for (auto& ix : indexes_)
        ix->remove(row, ix->keyOf(*rows_, row));
    rows_->viewPos(row) = -1;
}

void Dataset::deleteRecord()
{
    if (state_ == State::Insert) {
        cancel();
        return;
    }
    checkWritable("delete");
    checkBrowse("delete");
    if (view_.empty())
        throw DbError(QStringLiteral("%1: não há registro para excluir").arg(name_));
    if (beforeDelete)
        beforeDelete(*this);
    const RowId id = view_[std::size_t(pos_)];
    const bool last = pos_ + 1 == int(view_.size());
    forgetRow(id);
    rows_->unlink(id);
    const Row* held = rows_->held(id);
    // The server never saw this row, so it vanishes without an entry in the log.
    if (held && held->status == Row::Inserted) {
        --dirtyRows_;
        rows_->drop(id);
    } else {
        // The row goes to the change log with its values as read.
        Row& row = rows_->hold(id);
        // The row is now counted by the deleted list. Deleting a modified row takes dirtyRows_
        // from 1 to 0 and the list from 0 to 1: still one change.
        if (row.status != Row::Unchanged)
            --dirtyRows_;
        row.seq = ++seq_;
        row.deleted = true;
        rows_->deleted.push_back(id);
    }
    view_.erase(view_.begin() + pos_);
    if (!last)
        viewChanged();                                              // the rows after it moved up
    // Deleting the last of three rows leaves pos_ at 2 with two rows, and the clamp brings it to
    // 1. An empty view gives 0.
    pos_ = std::clamp(pos_, 0, std::max(0, int(view_.size()) - 1)); // on the next row
    eof_ = bof_ = view_.empty();
    notify(Event::Reset);
}

int Dataset::changeCount() const
{
    return dirtyRows_ + int(rows_->deleted.size());
}

// Accepts the changes as they stand without sending anything. The remaining rows stay held with
// their present values, which from now on count as the values as read.
void Dataset::mergeChangeLog()
{
    for (RowId id : rows_->deleted)
        rows_->drop(id);
    rows_->deleted.clear();
    rows_->forEachHeld([](RowId, Row& r) {
        r.status = Row::Unchanged;
        r.original.reset();
    });
    dirtyRows_ = 0;
}

void Dataset::cancelUpdates()
{
    cancel();
    std::vector<RowId> inserted;
    rows_->forEachHeld([&](RowId id, Row& r) {
        // Skipped here and restored below from the list, which keeps their order; the map does
        // not.
        if (r.deleted)
            return;
        if (r.status == Row::Inserted) {
            inserted.push_back(id);
        } else if (r.status == Row::Modified) {
            r.values = std::move(*r.original);
            r.original.reset();
            r.status = Row::Unchanged;
            calc(r.values);
        }
    });
    // Done after the walk, since a drop erases from the map being walked.
    for (RowId id : inserted) {
        rows_->unlink(id);
        rows_->drop(id);
    }
    // Deleted rows come back at the end, in the order they were deleted.
    for (RowId id : rows_->deleted) {
        Row& d = *rows_->held(id);
        // An original exists only if the row was modified before it was deleted; otherwise its
        // values are already those read.
        if (d.original)
            d.values = std::move(*d.original);
        d.original.reset();
        d.status = Row::Unchanged;
        d.deleted = false;
        calc(d.values);
        rows_->link(id, kNoRow);
    }
    rows_->deleted.clear();
    dirtyRows_ = 0;
    rebuildView(kNoRow);
    notify(Event::Reset);
}

} // namespace tavrin::db
