#include "db/forms/DatasetModel.h"

namespace tavrin::db {

DatasetModel::DatasetModel(Dataset& dataset, QObject* parent) : QAbstractTableModel(parent), ds_(dataset) {
    rebuildColumns();
    listener_ = ds_.subscribe([this](Dataset::Event e) {
        switch (e) {
        case Dataset::Event::Reset:
            beginResetModel();
            rebuildColumns();
            endResetModel();
            break;
        case Dataset::Event::RowChanged:
            if (ds_.recNo() > 0)
                emit dataChanged(index(ds_.recNo() - 1, 0), index(ds_.recNo() - 1, columnCount() - 1));
            break;
        case Dataset::Event::Moved:
            emit currentRowChanged(ds_.recNo() - 1);
            break;
        }
    });
}

DatasetModel::~DatasetModel() { ds_.unsubscribe(listener_); }

void DatasetModel::rebuildColumns() {
    columns_.clear();
    for (int i = 0; i < ds_.fieldCount(); ++i)
        if (ds_.fieldAt(i).visible) columns_.push_back(i);
}

int DatasetModel::fieldOfColumn(int column) const {
    return column >= 0 && column < int(columns_.size()) ? columns_[std::size_t(column)] : -1;
}

int DatasetModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() || !ds_.active() ? 0 : ds_.recordCount();
}

int DatasetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(columns_.size());
}

bool DatasetModel::isChecked(const Field& f, const Value& v) const {
    if (f.type == FieldType::Boolean) return v.asBool();
    return v.asString().trimmed() == f.checkedValue;
}

QVariant DatasetModel::data(const QModelIndex& index, int role) const {
    const int fi = fieldOfColumn(index.column());
    if (!index.isValid() || fi < 0) return {};
    const Field& f = ds_.fieldAt(fi);
    const bool check = f.checkBox || f.type == FieldType::Boolean;
    switch (role) {
    case Qt::DisplayRole:
        if (check) return {};
        return f.displayText(ds_.valueAt(index.row(), fi));
    case Qt::CheckStateRole:
        if (!check) return {};
        return isChecked(f, ds_.valueAt(index.row(), fi)) ? Qt::Checked : Qt::Unchecked;
    case Qt::BackgroundRole:
        // Record numbers count from 1: row 0 is record 1, an odd one.
        if (index.row() % 2 == 0) return kOddRowColor;
        return {};
    case Qt::TextAlignmentRole:
        switch (f.type) {
        case FieldType::Currency: case FieldType::Float: case FieldType::SmallInt:
        case FieldType::Integer: case FieldType::LargeInt:
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        default:
            return check ? QVariant(Qt::AlignCenter) : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
        }
    default:
        return {};
    }
}

QVariant DatasetModel::headerData(int section, Qt::Orientation o, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (o == Qt::Vertical) return section + 1;
    const int fi = fieldOfColumn(section);
    return fi < 0 ? QVariant() : QVariant(ds_.fieldAt(fi).label());
}

Qt::ItemFlags DatasetModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags fl = QAbstractTableModel::flags(index);
    const int fi = fieldOfColumn(index.column());
    if (fi >= 0) {
        const Field& f = ds_.fieldAt(fi);
        if ((f.checkBox || f.type == FieldType::Boolean) && !f.readOnly) fl |= Qt::ItemIsUserCheckable;
    }
    return fl;
}

bool DatasetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    const int fi = fieldOfColumn(index.column());
    if (role != Qt::CheckStateRole || fi < 0) return false;
    const Field& f = ds_.fieldAt(fi);
    if (!(f.checkBox || f.type == FieldType::Boolean) || f.readOnly) return false;
    const bool on = value.toInt() == Qt::Checked;
    ds_.setRecNo(index.row() + 1);
    ds_.edit();
    if (f.type == FieldType::Boolean) ds_.setValue(f.name, Value(on));
    else ds_.setValue(f.name, on ? f.checkedValue : f.uncheckedValue);
    ds_.post();
    return true;
}

void GridDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    if (option->state & QStyle::State_Selected) {
        option->palette.setColor(QPalette::Highlight, kSelectedColor);
        option->palette.setColor(QPalette::HighlightedText, Qt::black);
        option->backgroundBrush = kSelectedColor;
    }
}

} // namespace tavrin::db
