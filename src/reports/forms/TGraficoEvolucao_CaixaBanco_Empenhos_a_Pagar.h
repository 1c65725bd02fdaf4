#pragma once
// "Disponibilidade Financeira": cash in bank against the commitments to pay,
// the restos a pagar and the consignments, month by month
// (reports/graficos/GraficosGerenciais.h), each series also in a grid, and
// the chart's print on a signed landscape page.
//
//   TGraficoEvolucao_CaixaBanco_Empenhos_a_Pagar janela(dono);  janela.exibir();
#include "kit/forms/Janela.h"
#include "reports/graficos/GraficosGerenciais.h"

#include <array>
#include <memory>

class QTableWidget;

namespace tavrin {

namespace report {
class ChartWidget;
class Report;
} // namespace report

class TGraficoEvolucao_CaixaBanco_Empenhos_a_Pagar : public JanelaModal {
    Q_OBJECT
public:
    explicit TGraficoEvolucao_CaixaBanco_Empenhos_a_Pagar(QWidget* parent = nullptr);

    std::function<void(report::Report& r)> enviar;
    const DadosDisponibilidade& dados() const { return dados_; }
    report::ChartWidget* grafico() const { return grafico_; }
    void imprimir();

private:
    std::shared_ptr<void> modulo_; // dmRelFinanceiro, which the balance functions read through
    DadosDisponibilidade dados_;
    report::ChartWidget* grafico_;
    std::array<QTableWidget*, 4> grades_{};
};

// Registers the two chart windows with the main window's ribbon.
class TFrmPrincipal;
void registrarJanelasGraficos(TFrmPrincipal& principal);

} // namespace tavrin
