/*
 * Shows four monthly series as one chart and as four small grids, and prints the chart. The
 * loading happens in the constructor: dados_ is filled once, and both the grids and the chart are
 * drawn from it. imprimir() builds its own image from the same dados_, so screen and paper agree.
 * registrarJanelasGraficos() ties this window and TGraficoEvolucaoReceitaDespesa to their names in
 * the main window.
 */
#include "reports/forms/TGraficoEvolucao_CaixaBanco_Empenhos_a_Pagar.h"

#include "core/Contexto.h"
#include "kit/forms/TabelaConsulta.h"
#include "report/forms/ChartView.h"
#include "report/forms/ReportOutput.h"
#include "reports/SaidaRelatorio.h"
#include "reports/forms/TGraficoEvolucaoReceitaDespesa.h"
#include "reports/graficos/TQrEmi_GraficoReceitaDespesa.h"
#include "shell/TdmRelFinanceiro.h"
#include "shell/forms/TFrmEspera.h"
#include "shell/forms/TFrmPrincipal.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tavrin {

TGraficoEvolucao_CaixaBanco_Empenhos_a_Pagar::TGraficoEvolucao_CaixaBanco_Empenhos_a_Pagar(QWidget* parent)
    : JanelaModal(parent)
{
    setObjectName(QStringLiteral("TGraficoEvolucao_CaixaBanco_Empenhos_a_Pagar"));
    setWindowTitle(kLegendaJanelaGrafico);
    resize(1003, 533);
    enviar = [this](report::Report& r) { report::emitir(r, codigoDestino(Destino::Previa), {}, 1, this); };

    auto* layout = new QVBoxLayout(this);
    auto* barra = new QHBoxLayout;
    auto* imprimir = new QPushButton(QStringLiteral("Imprimir"), this);
    imprimir->setObjectName(QStringLiteral("btImprimir"));
    auto* sair = new QPushButton(QStringLiteral("Sair"), this);
    sair->setObjectName(QStringLiteral("btSair"));
    barra->addStretch();
    barra->addWidget(imprimir);
    barra->addWidget(sair);
    layout->addLayout(barra);
    auto* corpo = new QHBoxLayout;
    grafico_ = new report::ChartWidget({}, this);
    grafico_->setObjectName(QStringLiteral("DBChart1"));
    corpo->addWidget(grafico_, 3);
    auto* lado = new QVBoxLayout;
    // Index i joins three things: the title kGruposDisponibilidade[i], the grid grades_[i] and,
    // after the load, dados_.series[i]. Their order has to agree, or a grid shows its values under
    // another series' title. The object names run from grdSerie1 to grdSerie4, as i = 0 gives 1.
    for (int i = 0; i < 4; ++i) {
        auto* caixa = new QGroupBox(kGruposDisponibilidade[i], this);
        auto* dentro = new QVBoxLayout(caixa);
        grades_[std::size_t(i)] = tabelaConsulta({QStringLiteral("Período"), QStringLiteral("Valor")},
                                                 QStringLiteral("grdSerie%1").arg(i + 1).toLatin1().constData(), caixa);
        dentro->addWidget(grades_[std::size_t(i)]);
        lado->addWidget(caixa);
    }
    corpo->addLayout(lado, 1);
    layout->addLayout(corpo, 1);
    connect(imprimir, &QPushButton::clicked, this, &TGraficoEvolucao_CaixaBanco_Empenhos_a_Pagar::imprimir);
    connect(sair, &QPushButton::clicked, this, &QDialog::reject);

    // Created before graficoDisponibilidade() runs, because the balances are read through this
    // module, and kept in a member so that the window holds on to it.
    modulo_ = TdmRelFinanceiro::criar();
    const auto espera = CallbackEspera(this);
    espera(true);
    try {
        dados_ = graficoDisponibilidade({ctx().CompetenciaAtual, ctx().VersaoReceita, ctx().GruposTrabalhoOperador});
    } catch (...) {
        // Ends the wait before the exception leaves the constructor.
        espera(false);
        throw;
    }
    espera(false);
    for (std::size_t i = 0; i < 4; ++i) {
        QTableWidget* t = grades_[i];
        // One row per month; every series needs at least as many values as there are months, since
        // m indexes both.
        t->setRowCount(int(dados_.meses.size()));
        for (int m = 0; m < dados_.meses.size(); ++m) {
            t->setItem(m, 0, new QTableWidgetItem(dados_.meses[m]));
            auto* valor = new QTableWidgetItem(dados_.series[i][std::size_t(m)].format(u"#,##0.00"));
            valor->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            t->setItem(m, 1, valor);
        }
    }
    grafico_->setSpec(especificacaoDisponibilidade(dados_));
}

void TGraficoEvolucao_CaixaBanco_Empenhos_a_Pagar::imprimir()
{
    TQrEmi_GraficoReceitaDespesa rel(
        report::renderChart(especificacaoDisponibilidade(dados_), TQrEmi_GraficoReceitaDespesa::tamanhoImagem()));
    rel.frame.dados.tituloRelatorio = kTituloDisponibilidade;
    rel.frame.dados.subtituloRelatorio = subtituloGrafico(ctx().CompetenciaAtual);
    enviar(rel);
}

void registrarJanelasGraficos(TFrmPrincipal& principal)
{
    // The window is a local of the callback and is destroyed when exibir() returns, so each
    // opening builds a new one and loads the data again.
    principal.registrarJanela(QStringLiteral("TGraficoEvolucaoReceitaDespesa"), [](QWidget* dono, const ComandoFaixa&) {
        TGraficoEvolucaoReceitaDespesa janela(dono);
        janela.exibir();
    });
    principal.registrarJanela(QStringLiteral("TGraficoEvolucao_CaixaBanco_Empenhos_a_Pagar"),
                              [](QWidget* dono, const ComandoFaixa&) {
                                  TGraficoEvolucao_CaixaBanco_Empenhos_a_Pagar janela(dono);
                                  janela.exibir();
                              });
}

} // namespace tavrin
