#pragma once
// A grid bound to a dataset: the painting rules of every grid of the system
// (odd records light blue, the selected cell grey with black text, pick
// columns as check boxes), and the dataset's cursor following the chosen row
// and the chosen row following the cursor. Every column has a title (the
// field's label, else one taken from its name: rotuloColuna), fits its
// contents up to a limit, shows money "#,##0.00" to the right and CPF/CNPJ
// columns with their masks.
//
//   GradeDataset grade(ds);  grade.setObjectName("DBGrid1");
#include "db/Dataset.h"
#include "db/forms/DatasetModel.h"

#include <QTableView>

namespace tavrin {

class GradeDataset : public QTableView {
    Q_OBJECT
public:
    explicit GradeDataset(db::Dataset& dataset, QWidget* parent = nullptr);

    db::Dataset& dataset() const { return modelo_->dataset(); }
    db::DatasetModel* modelo() const { return modelo_; }
    // Rows chosen in the grid (0-based, ascending).
    QList<int> linhasSelecionadas() const;

signals:
    // The dataset's cursor moved to another record (0-based row).
    void registroAtual(int linha);

private:
    void seguirCursor(int linha);
    db::DatasetModel* modelo_;
    bool movendo_ = false;
};

} // namespace tavrin
