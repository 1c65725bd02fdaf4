#pragma once
// "Seleção do Campo": one budget-classification field and a code, answered
// as an SQL condition in FiltroCamposSelecionados with SelecaoCampoConfirmada.
#include "kit/forms/Janela.h"

class QPushButton;

namespace tavrin {

class EditCodigo;
class GrupoRadio;

class TFrmSelecaoCampo : public JanelaModal {
    Q_OBJECT
public:
    explicit TFrmSelecaoCampo(QWidget* parent = nullptr);

    GrupoRadio* campos() const { return campos_; }
    EditCodigo* codigo() const { return codigo_; }
    QPushButton* botaoOk() const { return ok_; }

public slots:
    void reject() override;

private:
    GrupoRadio* campos_;
    EditCodigo* codigo_;
    QPushButton* ok_;
};

} // namespace tavrin
