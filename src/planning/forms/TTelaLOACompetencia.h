#pragma once
// "Planejamento Orçamentário" opened by the LOA's "Competência": the tab
// "Competência L.O.A." with the year of the LOA, the plan year it belongs to
// and the option to start it from the budget of the year before (with zero
// proposals, or with the updated appropriations). The save and the transfer
// are TransferenciaLOA's.
#include "kit/forms/Janela.h"

#include <memory>

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace tavrin {

class TdmCadastroPPA_LOA;

class TTelaLOACompetencia : public JanelaModal {
    Q_OBJECT
public:
    explicit TTelaLOACompetencia(QWidget* parent = nullptr);
    ~TTelaLOACompetencia() override;

    // "Ok": saves the year and period and, with option 01, transfers the budget; then closes.
    void confirmar();

private:
    std::shared_ptr<TdmCadastroPPA_LOA> dm_;
    QLineEdit* ano_;
    QRadioButton* periodos_[4];
    QRadioButton* importar_;
    QCheckBox *semValores_, *atualizada_;
    QString versaoReceita_, versaoFonte_; // restored when the screen closes
};

} // namespace tavrin
