#pragma once
// "Juros da Dívida": the interest entries of the debt the debt registry
// stands on (dividaSelecionada()), with their own include, alter, delete
// and save buttons.
#include "kit/forms/Janela.h"

#include <memory>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tavrin {

class ComboLookup;
class EditDinheiro;
class GradeDataset;
class JurosDivida;
class Vinculador;

class TFrmJurosDivida : public JanelaModal {
    Q_OBJECT
public:
    explicit TFrmJurosDivida(QWidget* parent = nullptr);
    ~TFrmJurosDivida() override;
    JurosDivida& juros() const { return *juros_; }

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override;

private:
    void editar(bool sim);
    std::unique_ptr<JurosDivida> juros_;
    GradeDataset* grade_;
    QGroupBox* dados_;
    QLineEdit* mes_;
    EditDinheiro* valor_;
    ComboLookup* conta_;
    QPushButton *incluir_, *alterar_, *excluir_, *voltar_, *gravar_, *cancelar_;
    Vinculador* vinculo_;
};

} // namespace tavrin
