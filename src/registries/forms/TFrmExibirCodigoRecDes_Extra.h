#pragma once
// "Contas Extra Orçamentária": picks one of the audit court's extra-budget
// revenue (1) or expense (2) codes; the code of the row left current when
// the window closes is the answer.
#include "db/Dataset.h"
#include "kit/forms/Janela.h"

namespace tavrin {

class GradeDataset;

class TFrmExibirCodigoRecDes_Extra : public JanelaModal {
    Q_OBJECT
public:
    TFrmExibirCodigoRecDes_Extra(db::Database& banco, int tipo, const QString& atual, QWidget* parent = nullptr);
    ~TFrmExibirCodigoRecDes_Extra() override;
    db::Dataset& codigos() { return codigos_; }
    QString selecionado() const { return selecionado_; }
    void done(int r) override;

private:
    db::Dataset codigos_;
    QString selecionado_;
};

} // namespace tavrin
