#pragma once
// Grid support over a Dataset: a table model with one column per visible
// field (header = display label, text = display format applied). A post
// reaches the views as the change of one row (changed, moved by the index
// order, added, or gone from the filter), so their current cell and
// selection stay on the rows they were on; other changes reset the views.
// A dataset freed before its views (a form's members go before the widgets
// its base class frees, and a dialog hides its grids in its base's
// destructor) leaves a model of no rows and no columns that reads nothing.
// Rows with an odd record number painted light blue (#E6F2FF) and the others in the
// window colour, Boolean and pick columns (Field::checkBox) as check boxes
// that the user can tick; and a delegate that paints the selected cell grey
// (#808080) with black text.
//
//   DatasetModel model(ds);  view->setModel(&model);
//   view->setItemDelegate(new GridDelegate(view));
#include "db/Dataset.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QStyledItemDelegate>

namespace tavrin::db {

class DatasetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static inline const QColor kOddRowColor{0xE6, 0xF2, 0xFF};

    explicit DatasetModel(Dataset& dataset, QObject* parent = nullptr);
    ~DatasetModel() override;

    // Only while datasetAlive(): callers that run on a view's events ask first.
    Dataset& dataset() const { return ds_; }
    bool datasetAlive() const { return !life_.expired(); }
    // Field index in the dataset of a model column; -1 when out of range or
    // the dataset is gone.
    int fieldOfColumn(int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Ticking a check-box cell edits and posts that row.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

signals:
    // The dataset's current record moved (0-based row).
    void currentRowChanged(int row);

private:
    void rebuildColumns();
    void datasetReset();
    bool isChecked(const Field& f, const Value& v) const;

    Dataset& ds_;
    std::weak_ptr<const void> life_;
    Subscription listener_;
    std::vector<int> columns_;
    // What the views were last told: row count and current row, and whether
    // the dataset has been edited since (the next reset is then its post).
    int rows_ = 0;
    int current_ = -1;
    bool editing_ = false;
    QString order_;
    bool filtered_ = false;
};

class GridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static inline const QColor kSelectedColor{0x80, 0x80, 0x80};
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

} // namespace tavrin::db
