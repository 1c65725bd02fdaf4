#include "kit/forms/GradeDataset.h"

#include "kit/Mascaras.h"
#include "kit/RotulosColunas.h"
#include "kit/forms/LarguraColunas.h"

#include <QHeaderView>
#include <QItemSelectionModel>

namespace tavrin {

namespace {

// The dataset's columns as the operator reads them: a title for every
// column the form gave no label, CPF and CNPJ with their masks (by the
// row's creditor type when it has one), a text
// column with an edit mask laid into it.
class ModeloGrade : public db::DatasetModel {
public:
    using db::DatasetModel::DatasetModel;

    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        const int fi = o == Qt::Horizontal && role == Qt::DisplayRole ? fieldOfColumn(section) : -1;
        if (fi < 0)
            return db::DatasetModel::headerData(section, o, role);
        const db::Field& f = dataset().fieldAt(fi);
        return f.displayLabel.isEmpty() ? rotuloColuna(f.name) : f.displayLabel;
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        const QVariant v = db::DatasetModel::data(index, role);
        const int fi = role == Qt::DisplayRole ? fieldOfColumn(index.column()) : -1;
        if (fi < 0)
            return v;
        const db::Field& f = dataset().fieldAt(fi);
        if (!f.editMask.isEmpty() && !v.toString().isEmpty())
            return aplicarMascara(f.editMask, v.toString().trimmed());
        if (!colunaDeDocumento(f.name))
            return v;
        // A row that says its creditor's type shows the document in that
        // type's mask, never a person's CPF as a CNPJ.
        const int tipo = dataset().fieldIndex(QStringLiteral("TIPOCREDOR"));
        if (tipo >= 0)
            return formatarDocumento(v.toString(), dataset().valueAt(index.row(), tipo).asString());
        return formatarDocumento(v.toString());
    }
};

} // namespace

GradeDataset::GradeDataset(db::Dataset& dataset, QWidget* parent) : QTableView(parent)
{
    modelo_ = new ModeloGrade(dataset, this);
    setModel(modelo_);
    setItemDelegate(new db::GridDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& atual) {
        if (movendo_ || !atual.isValid() || !modelo_->datasetAlive())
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
    connect(modelo_, &QAbstractItemModel::modelReset, this, [this] {
        if (modelo_->datasetAlive())
            seguirCursor(this->dataset().recNo() - 1);
    });
    seguirCursor(dataset.recNo() - 1);
    ajustarColunasAoConteudo(this);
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
