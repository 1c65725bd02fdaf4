/*
 * Feeds a dataset's visible fields and records to Qt item views and translates the dataset's
 * events into model signals. The constructor takes a snapshot of columns, row count, current row,
 * order and filter; each later reset is compared with that snapshot to choose between a row move,
 * insertion, removal, repaint or full reset. Cell contents are read live from the dataset, so
 * nothing is cached but the snapshot. A ticked box is written through the dataset, and the views
 * hear of it by the same event path. A small delegate overrides the colours of selected cells.
 */
#include "db/forms/DatasetModel.h"

namespace tavrin::db {

DatasetModel::DatasetModel(Dataset& dataset, QObject* parent)
    : QAbstractTableModel(parent), ds_(dataset), life_(dataset.lifetime())
{
    // The snapshot is filled before subscribing, so the first event already has something to be
    // compared with.
    rebuildColumns();
    rows_ = rowCount();
    // Record numbers start at 1: record 1 becomes row 0, and record number 0 becomes row -1,
    // meaning no current row.
    current_ = ds_.recNo() - 1;
    order_ = ds_.indexFieldNames();
    filtered_ = ds_.filtered();
    listener_ = ds_.subscribe([this](Dataset::Event e) {
        switch (e) {
        case Dataset::Event::Reset:
            datasetReset();
            break;
        case Dataset::Event::RowChanged:
            // A change while editing or inserting is remembered, so that the next Reset seen in
            // Browse state is taken as the post of this row.
            if (ds_.state() == Dataset::State::Edit || ds_.state() == Dataset::State::Insert)
                editing_ = true;
            if (ds_.recNo() > 0)
                emit dataChanged(index(ds_.recNo() - 1, 0), index(ds_.recNo() - 1, columnCount() - 1));
            break;
        case Dataset::Event::Moved:
            current_ = ds_.recNo() - 1;
            emit currentRowChanged(current_);
            break;
        }
    });
}

void DatasetModel::datasetReset()
{
    // Kept by copy because rebuildColumns() overwrites columns_, and a different column set rules
    // out single-row signals.
    const std::vector<int> before = columns_;
    rebuildColumns();
    // n and from are what the views last heard; m and to are what the dataset says now.
    const int n = rows_, m = rowCount();
    const int from = current_, to = ds_.recNo() - 1;
    // Must be read before editing_ is cleared just below.
    const bool posted = editing_ && ds_.state() == Dataset::State::Browse;
    if (ds_.state() == Dataset::State::Browse)
        editing_ = false;
    // Stored before any signal goes out, because slots run during the emit and rowChanged checks
    // its range against rows_.
    rows_ = m;
    current_ = to;
    // A new order or filter moves every row: that is a reset.
    const bool sameShape =
        columns_ == before && ds_.active() && order_ == ds_.indexFieldNames() && filtered_ == ds_.filtered();
    order_ = ds_.indexFieldNames();
    filtered_ = ds_.filtered();
    const auto rowChanged = [this](int r) {
        if (r >= 0 && r < rows_)
            emit dataChanged(index(r, 0), index(r, columnCount() - 1));
    };
    // The dataset has already changed when it tells; the views only need to
    // hear which row did, so their persistent indexes follow it.
    if (sameShape && posted && m == n && from >= 0 && from < n && to >= 0) {
        if (from != to) {
            // Qt counts the destination before the row is taken out: moving row 2 down to 5 needs
            // destination 6, while moving row 5 up to 2 needs 2.
            beginMoveRows({}, from, from, {}, to > from ? to + 1 : to);
            endMoveRows();
        }
        // Sent for a row that stayed in place too, since its values may be new.
        rowChanged(to);
    } else if (sameShape && posted && m == n + 1 && to >= 0) {
        // The posted record is the new row: 10 rows before, 11 now and record 5 current gives an
        // insertion at row 4.
        beginInsertRows({}, to, to);
        endInsertRows();
    } else if (sameShape && posted && m == n - 1 && from >= 0 && from < n) {
        beginRemoveRows({}, from, from); // the posted row left the filter
        endRemoveRows();
    } else if (sameShape && m == n && from == to) {
        // Laid out again with the same rows in place (a post without changes, a refresh).
        if (m > 0)
            emit dataChanged(index(0, 0), index(m - 1, columnCount() - 1));
    } else {
        beginResetModel();
        endResetModel();
    }
    // Comes after the structural signals, so a receiver can index the row in the new layout.
    emit currentRowChanged(current_);
}

DatasetModel::~DatasetModel() = default;

void DatasetModel::rebuildColumns()
{
    // Maps model columns to field indexes: with fields 0, 2 and 3 visible, column 1 stands for
    // field 2.
    columns_.clear();
    for (int i = 0; i < ds_.fieldCount(); ++i)
        if (ds_.fieldAt(i).visible)
            columns_.push_back(i);
}

int DatasetModel::fieldOfColumn(int column) const
{
    // The -1 given for a dead dataset is what keeps data(), headerData(), flags() and setData()
    // from touching ds_.
    return datasetAlive() && column >= 0 && column < int(columns_.size()) ? columns_[std::size_t(column)] : -1;
}

int DatasetModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || !datasetAlive() || !ds_.active() ? 0 : ds_.recordCount();
}

int DatasetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() || !datasetAlive() ? 0 : int(columns_.size());
}

bool DatasetModel::isChecked(const Field& f, const Value& v) const
{
    if (f.type == FieldType::Boolean)
        return v.asBool();
    // Only the stored text is trimmed, and a value that matches neither state shows as unchecked.
    return v.asString().trimmed() == f.checkedValue;
}

QVariant DatasetModel::data(const QModelIndex& index, int role) const
{
    const int fi = fieldOfColumn(index.column());
    if (!index.isValid() || fi < 0)
        return {};
    const Field& f = ds_.fieldAt(fi);
    const bool check = f.checkBox || f.type == FieldType::Boolean;
    switch (role) {
    case Qt::DisplayRole:
        // Check columns show the box alone, without the stored value beside it.
        if (check)
            return {};
        return f.displayText(ds_.valueAt(index.row(), fi));
    case Qt::CheckStateRole:
        if (!check)
            return {};
        return isChecked(f, ds_.valueAt(index.row(), fi)) ? Qt::Checked : Qt::Unchecked;
    case Qt::BackgroundRole:
        // Record numbers count from 1: row 0 is record 1, an odd one.
        if (index.row() % 2 == 0)
            return kOddRowColor;
        return {};
    case Qt::TextAlignmentRole:
        // The field type decides first, so a numeric pick column is right-aligned and not centred.
        switch (f.type) {
        case FieldType::Currency:
        case FieldType::Float:
        case FieldType::SmallInt:
        case FieldType::Integer:
        case FieldType::LargeInt:
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        default:
            return check ? QVariant(Qt::AlignCenter) : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
        }
    default:
        return {};
    }
}

QVariant DatasetModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (o == Qt::Vertical)
        return section + 1;
    const int fi = fieldOfColumn(section);
    return fi < 0 ? QVariant() : QVariant(ds_.fieldAt(fi).label());
}

Qt::ItemFlags DatasetModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags fl = QAbstractTableModel::flags(index);
    const int fi = fieldOfColumn(index.column());
    if (fi >= 0) {
        const Field& f = ds_.fieldAt(fi);
        // A read-only field still shows its box through data(), but cannot be ticked.
        if ((f.checkBox || f.type == FieldType::Boolean) && !f.readOnly)
            fl |= Qt::ItemIsUserCheckable;
    }
    return fl;
}

bool DatasetModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    const int fi = fieldOfColumn(index.column());
    if (role != Qt::CheckStateRole || fi < 0)
        return false;
    const Field& f = ds_.fieldAt(fi);
    if (!(f.checkBox || f.type == FieldType::Boolean) || f.readOnly)
        return false;
    const bool on = value.toInt() == Qt::Checked;
    // edit() works on the current record, so the ticked row is made current first.
    ds_.setRecNo(index.row() + 1);
    ds_.edit();
    if (f.type == FieldType::Boolean)
        ds_.setValue(f.name, Value(on));
    else
        ds_.setValue(f.name, on ? f.checkedValue : f.uncheckedValue);
    ds_.post();
    return true;
}

void GridDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    // The base call must come first: it fills the option from the model, row colour included, and
    // would overwrite the colours set below.
    QStyledItemDelegate::initStyleOption(option, index);
    if (option->state & QStyle::State_Selected) {
        option->palette.setColor(QPalette::Highlight, kSelectedColor);
        option->palette.setColor(QPalette::HighlightedText, Qt::black);
        option->backgroundBrush = kSelectedColor;
    }
}

} // namespace tavrin::db
