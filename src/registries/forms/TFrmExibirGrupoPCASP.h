#pragma once
// "Grupo PCASP": consultation of the PCASP account groups, by the start of
// the code or of the description. The group is chosen in the chart form's
// own lookup.
#include "db/Dataset.h"
#include "kit/forms/Janela.h"

namespace tavrin {

class TFrmExibirGrupoPCASP : public JanelaModal {
    Q_OBJECT
public:
    explicit TFrmExibirGrupoPCASP(db::Database& banco, QWidget* parent = nullptr);
    ~TFrmExibirGrupoPCASP() override;
    db::Dataset& grupos() { return grupos_; }

private:
    void filtrar(const QString& sql, const QString& texto);
    void titular();
    db::Dataset grupos_;
};

} // namespace tavrin
