#pragma once
// "Consultar Empenhos": the managing unit's commitments by number, creditor
// name or document, or history; for the selected one its annulments,
// parcels and payments with the totals and the balance to pay, and its
// statement. Nothing is written; the searches are ConsultarEmpenho's.
#include "db/Dataset.h"
#include "execution/ConsultarEmpenho.h"
#include "kit/forms/Janela.h"

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QRadioButton;

namespace tavrin {

class GradeDataset;
class TdmConsultas;
class TdmFinanceiro;
namespace report {
class Report;
}

class TFrmConsultarEmpenho : public JanelaModal {
    Q_OBJECT
public:
    explicit TFrmConsultarEmpenho(QWidget* parent = nullptr);
    ~TFrmConsultarEmpenho() override;

    // Where the statement goes; the preview by default (tests write a PDF).
    std::function<void(report::Report&)> emitirExtrato;
    // The commitment note of the selected row (the print work's document,
    // registered as "TQrEmi_Empenho").
    std::function<void(int nemp)> imprimirNota;

    const DetalheEmpenho& detalhe() const { return detalhe_; }
    void buscar(BuscaEmpenho busca, const QString& texto);
    void extrato();

private:
    void ExibirDetalheEmpenho();

    db::Database& banco_;
    std::shared_ptr<TdmFinanceiro> financeiro_;
    std::shared_ptr<TdmConsultas> consultas_;
    // dmFinanceiro.cdsExibirEmp and cdsExibirEstornoEmp, dmConsultas.cdsExibirLiq and cdsExibirCaixaDesp
    db::Dataset &lista_, &anulacoes_, &liquidacoes_, &pagamentos_;
    DetalheEmpenho detalhe_;
    QWidget* conteudo_;
    QLineEdit *porNumero_, *porNome_, *porDocumento_, *porHistorico_;
    QRadioButton* cpf_;
    QLabel *valor_, *anulado_, *pago_, *estornado_, *saldo_;
};

} // namespace tavrin
