#pragma once
// "Grafico das Despesas ": the pie of the LOA revenue by source or expense
// by category and group, over the operator's chart rows; "Imprimir" prints
// it in landscape.
#include "kit/forms/Janela.h"
#include "report/Chart.h"

namespace tavrin {

namespace report {
class ChartWidget;
}

class TGraficoPrimeiro : public JanelaModal {
    Q_OBJECT
public:
    explicit TGraficoPrimeiro(const report::ChartSpec& grafico, QWidget* parent = nullptr);
    const report::ChartSpec& grafico() const { return grafico_; }
    void imprimir();

private:
    report::ChartSpec grafico_;
    report::ChartWidget* grafico_widget_ = nullptr;
};

} // namespace tavrin
