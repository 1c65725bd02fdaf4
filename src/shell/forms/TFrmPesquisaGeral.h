#pragma once
// "Pesquisa": bank or extra-budget accounts picked by a check column (modes
// 1 and 2) or one bank account (mode 3); the mode comes in
// CodigosSelecionados and the answer, built when the window closes by any
// means, goes back there. Mode 2 with `anoRP` offers only the restos a
// pagar accounts of that year.
#include "db/Dataset.h"
#include "kit/forms/Janela.h"

class QPushButton;

namespace tavrin {

class GradeDataset;

class TFrmPesquisaGeral : public JanelaModal {
    Q_OBJECT
public:
    explicit TFrmPesquisaGeral(db::Database& banco, QWidget* parent = nullptr, const QString& anoRP = {});

    db::Dataset& lista() { return lista_; }
    QPushButton* botaoSelecionar() const { return selecionar_; }
    void done(int r) override;

private:
    db::Database& banco_;
    int modo_;
    QString anoRP_;
    db::Dataset lista_;
    GradeDataset* grade_;
    QPushButton* selecionar_;
};

} // namespace tavrin
