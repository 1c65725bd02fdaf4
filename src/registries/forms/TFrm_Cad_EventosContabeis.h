#pragma once
// "Cadastro dos Eventos Contábeis": the list of the rules of the journal
// engine, searched by event number. "&Incluir" and "&Excluir" stay off, so
// the register is consulted; the rules are in registries/EventosContabeis.
#include "db/Dataset.h"
#include "kit/forms/Janela.h"

class QLineEdit;

namespace tavrin {

class GradeDataset;

class TFrm_Cad_EventosContabeis : public JanelaModal {
    Q_OBJECT
public:
    explicit TFrm_Cad_EventosContabeis(db::Database& banco, QWidget* parent = nullptr);
    ~TFrm_Cad_EventosContabeis() override;

    db::Dataset& regras() { return regras_; }
    void buscar();

private:
    db::Database& banco_;
    db::Dataset regras_;
    GradeDataset* grade_;
    QLineEdit* evento_;
};

} // namespace tavrin
