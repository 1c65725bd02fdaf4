#pragma once
// "Planilhas .XLS": the workbooks of the federal treasury's SICONFI filled
// from the year database. Its one option, "SICONFI - DCA", fills the annual
// accounts workbook the user chooses (exports/siconfi/PreenchimentoDCA.h).
//
//   TFrmPlanilhas f(this); f.exibir();   // the ribbon's "Planilhas XLS"
#include "kit/forms/Janela.h"

class QRadioButton;

namespace tavrin {

class TFrmPrincipal;

class TFrmPlanilhas : public JanelaModal {
    Q_OBJECT
public:
    explicit TFrmPlanilhas(QWidget* parent = nullptr);

    // "&Gerar Planilha XLS": the selected option's workbook.
    void gerarPlanilha();

private:
    QRadioButton* dca_ = nullptr;
};

void registrarJanelaPlanilhas(TFrmPrincipal& principal);

} // namespace tavrin
