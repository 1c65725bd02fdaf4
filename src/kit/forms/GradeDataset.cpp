#include "kit/forms/GradeDataset.h"

#include <QHeaderView>
#include <QItemSelectionModel>

namespace tavrin {

GradeDataset::GradeDataset(db::Dataset& dataset, QWidget* parent) : QTableView(parent)
{
    modelo_ = new db::DatasetModel(dataset, this);
    setModel(modelo_);
    setItemDelegate(new db::GridDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& atual) {
        if (movendo_ || !atual.isValid())
            return;
        db::Dataset& ds = this->dataset();
        if (ds.state() == db::Dataset::State::Browse && ds.recNo() != atual.row() + 1) {
            movendo_ = true;
            ds.setRecNo(atual.row() + 1);
            movendo_ = false;
        }
        emit registroAtual(atual.row());
    });
    connect(modelo_, &db::DatasetModel::currentRowChanged, this, &GradeDataset::seguirCursor);
    connect(modelo_, &QAbstractItemModel::modelReset, this, [this] { seguirCursor(this->dataset().recNo() - 1); });
    seguirCursor(dataset.recNo() - 1);
}

void GradeDataset::seguirCursor(int linha)
{
    if (movendo_ || linha < 0 || linha >= modelo_->rowCount())
        return;
    movendo_ = true;
    const int coluna = currentIndex().isValid() ? currentIndex().column() : 0;
    selectionModel()->setCurrentIndex(modelo_->index(linha, coluna), QItemSelectionModel::NoUpdate);
    movendo_ = false;
    emit registroAtual(linha);
}

QList<int> GradeDataset::linhasSelecionadas() const
{
    QList<int> r;
    for (const QModelIndex& i : selectionModel()->selectedRows())
        r << i.row();
    std::sort(r.begin(), r.end());
    return r;
}

} // namespace tavrin
