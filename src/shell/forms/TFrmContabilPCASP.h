#pragma once
// "Contas Contábil PCASP": the federal chart's accounts, read only, searched
// by code or description; the current account goes to CodigosSelecionados
// when the window closes, by any means.
#include "db/Dataset.h"
#include "kit/forms/Janela.h"

class QLabel;
class QPushButton;

namespace tavrin {

class EditCodigo;
class EditTexto;
class GradeDataset;

class TFrmContabilPCASP : public JanelaModal {
    Q_OBJECT
public:
    explicit TFrmContabilPCASP(db::Database& banco, QWidget* parent = nullptr);

    db::Dataset& lista() { return lista_; }
    GradeDataset* grade() const { return grade_; }
    EditCodigo* codigo() const { return codigo_; }
    EditTexto* descricao() const { return descricao_; }

    void done(int r) override;

private:
    db::Database& banco_;
    db::Dataset lista_;
    GradeDataset* grade_;
    EditCodigo* codigo_;
    EditTexto* descricao_;
    QLabel* funcao_;
};

} // namespace tavrin
