#pragma once
// "Evolução da Receita/Despesa": the chart of budget revenue against the
// month's net commitments (reports/graficos/GraficosGerenciais.h) with the
// rows behind it in two grids, for the whole budget or one code chosen in
// the top bar, and its print on a signed landscape page.
//
//   TGraficoEvolucaoReceitaDespesa janela(dono);  janela.exibir();
#include "kit/forms/Janela.h"
#include "reports/SaidaRelatorio.h"
#include "reports/graficos/GraficosGerenciais.h"

class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace tavrin {

class EditCodigo;
namespace report {
class ChartWidget;
}

// The window caption of both charts.
inline const QString kLegendaJanelaGrafico = QStringLiteral("Grafico das Receitas e Despesas ");

class TGraficoEvolucaoReceitaDespesa : public JanelaModal {
    Q_OBJECT
public:
    explicit TGraficoEvolucaoReceitaDespesa(QWidget* parent = nullptr);

    // Sends the print to the preview; tests replace it.
    std::function<void(report::Report& r)> enviar;

    const DadosReceitaDespesa& dados() const { return dados_; }
    report::ChartWidget* grafico() const { return grafico_; }

    void receitaEDespesa();
    // The search buttons: the ten-digit code, the two-digit group.
    void pesquisarCodigo();
    void pesquisarGrupo();
    void imprimir();

private:
    void mostrar();
    ContextoGrafico contexto() const;
    void porCodigo(EditCodigo* campo);

    DadosReceitaDespesa dados_;
    QRadioButton* todos_;
    EditCodigo* codigo_;
    EditCodigo* grupo_;
    QTableWidget* receitas_;
    QTableWidget* despesas_;
    report::ChartWidget* grafico_;
};

} // namespace tavrin
