#pragma once
// "Extrato Financeiro do Fornecedor": a creditor is searched and chosen, and
// what was committed to it, liquidated, withheld and paid is listed with the
// totals; the statements print from here. Over the year's commitments, or
// over the carried-over ones (restos a pagar). The rules are
// ExtratoFornecedor's.
#include "db/Dataset.h"
#include "execution/ExtratoFornecedor.h"
#include "kit/forms/Janela.h"

#include <functional>

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tavrin {

class GradeDataset;
namespace report {
class Report;
}

class TFrmConsultarExtratoFinancFornecedor : public JanelaModal {
    Q_OBJECT
public:
    TFrmConsultarExtratoFinancFornecedor(bool restosAPagar, QWidget* parent = nullptr);

    db::Dataset& credores() { return credores_; }
    // Where the prints go; the preview by default (tests write a PDF).
    std::function<void(report::Report&)> emitir;
    // "Filtro": the field dialog by default.
    std::function<std::optional<FiltroExtrato>()> escolherFiltro;

    // "Selecionar o &Fornecedor" on the current creditor.
    void selecionarFornecedor();
    void imprimirExtrato();
    void imprimirImpostos();
    void imprimirDetalhado();
    QString textoTotal(const char* nome) const; // "Total Empenhado" ...

private:
    ParametrosExtrato parametros() const;
    void montarExtrato();
    // Every grid's columns as wide as their titles and contents.
    void ajustarColunas();

    bool restos_;
    db::Dataset credores_;
    db::Dataset empenhos_, liquidacoes_, retencoes_, pagamentos_;
    QString fornecedor_, nome_;
    std::optional<FiltroExtrato> filtro_;
    QLineEdit *porCnpj_, *porCpf_, *porNome_;
    QLabel *nomeSelecionado_, *documentoSelecionado_;
    QDateEdit *inicio_, *fim_;
    QCheckBox *todosGrupos_, *comHistorico_;
    QPushButton *extrato_, *impostos_, *detalhado_;
    QLabel *totalEmpenhado_, *totalLiquidado_, *totalPago_, *aPagar_;
};

} // namespace tavrin
