#pragma once
// "Pesquisar Dotação Orçamentária": the appropriations of the year and of
// the managing unit's organs, each with its reduced code, narrowed by digits
// typed in five filters; the answer (the chosen row's reduced code,
// SEQUENCIA) goes to CodigosSelecionados, empty when nothing was chosen.
#include "kit/forms/Janela.h"

#include <memory>

class QLineEdit;
class QPushButton;

namespace tavrin {

class GradeDataset;
class TdmCadastroPPA_LOA;

class TFrmSelecionarCodReduzido : public JanelaModal {
    Q_OBJECT
public:
    explicit TFrmSelecionarCodReduzido(QWidget* parent = nullptr);
    ~TFrmSelecionarCodReduzido() override;

    void done(int r) override;

private:
    void filtrar();
    void codigoPrimeiro(); // the reduced code as the grid's first column

    std::shared_ptr<TdmCadastroPPA_LOA> dm_;
    QLineEdit *orgao_, *programa_, *acao_, *ndesp_, *fonte_;
    GradeDataset* grade_;
};

// Opens the pick and answers the chosen reduced code (empty: none).
QString selecionarCodigoReduzido(QWidget* parent);

} // namespace tavrin
