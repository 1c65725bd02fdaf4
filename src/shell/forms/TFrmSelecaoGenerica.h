#pragma once
// The multi-purpose code picker "Selecione a Opção Desejada": its mode comes
// in CodigosSelecionados and its answer goes back there (see
// shell/SelecaoGenerica.h). Closed by the window's button it answers like
// "Cancelar".
#include "kit/forms/Janela.h"
#include "shell/SelecaoGenerica.h"

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tavrin {

class GradeDataset;
class GrupoRadio;

class TFrmSelecaoGenerica : public JanelaModal {
    Q_OBJECT
public:
    explicit TFrmSelecaoGenerica(db::Database& banco, QWidget* parent = nullptr);
    ~TFrmSelecaoGenerica() override;

    GradeDataset* grade() const { return grade_; }
    QPushButton* botaoOk() const { return ok_; }
    QPushButton* botaoCancelar() const { return cancelar_; }

public slots:
    void reject() override;

private:
    void confirmar();

    SelecaoGenerica selecao_;
    GradeDataset* grade_;
    QLineEdit* descricao_;
    QPushButton *ok_, *cancelar_;
};

// The managing-unit dialog (mode 1) as its callers ask it: "1" put in
// CodigosSelecionados, the dialog shown over the year database, and its
// answer; nullopt when it was cancelled (empty) or closed ("1").
std::optional<QString> escolherUnidadesGestoras(QWidget* dono);

} // namespace tavrin
