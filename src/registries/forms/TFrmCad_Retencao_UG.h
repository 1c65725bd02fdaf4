#pragma once
// "Relacionamento da Retenção com as Unidades Gestoras": the managing units
// a retention account serves, written when the window closes.
#include "kit/forms/Janela.h"
#include "db/Database.h"

namespace tavrin {

class ListaDupla;

class TFrmCad_Retencao_UG : public JanelaModal {
    Q_OBJECT
public:
    // `alteracao`: the account exists, its related units start on the right.
    TFrmCad_Retencao_UG(db::Database& banco, int conta, const QString& descricao, bool alteracao,
                        QWidget* parent = nullptr);
    ListaDupla* unidades() const { return unidades_; }
    void done(int r) override;

private:
    db::Database& banco_;
    int conta_;
    ListaDupla* unidades_;
};

} // namespace tavrin
