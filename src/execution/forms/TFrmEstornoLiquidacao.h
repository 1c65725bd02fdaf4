#pragma once
// "Cadastro de Estorno de Liquidação ": the competência's reversals of the
// work group and the maintenance tab where a parcel (commitment and parcel
// number) is reversed with a reason; the voucher is offered after the
// save. The rules are EstornoLiquidacao's.
#include "db/Dataset.h"
#include "core/Currency.h"
#include "kit/forms/Janela.h"

#include <QDate>
#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace tavrin {

struct ContextoLiquidacao;
struct EstornoLiquidacao;
class EditDinheiro;
class EditMascara;
class GradeDataset;
class TdmFinanceiro;
namespace report {
class Report;
}

class TFrmEstornoLiquidacao : public JanelaModal {
    Q_OBJECT
public:
    explicit TFrmEstornoLiquidacao(QWidget* parent = nullptr);
    ~TFrmEstornoLiquidacao() override;

    // Where the voucher goes; the preview by default (tests write a PDF).
    std::function<void(report::Report&)> emitirGuia;

private:
    void mostrarLista();
    void mostrarManutencao();
    void incluir();
    void alterar();
    void gravar();
    void imprimir(int codigo);
    void lerCampos();
    void mostrarCampos();

    // The reversal types stay out of this header (windows are compiled
    // together by the meta-object step).
    struct Dados;
    std::unique_ptr<Dados> d_;
    db::Database& banco_;
    ContextoLiquidacao& c_;
    std::shared_ptr<TdmFinanceiro> financeiro_;
    db::Dataset& lista_; // dmFinanceiro.cdsTBEstornoLiqAux
    EstornoLiquidacao& e_;
    Currency saldo_;
    QDate dataParcela_;
    bool inclusao_ = true;

    QTabWidget* paginas_;
    GradeDataset* grade_;
    QPushButton* incluir_;
    QLineEdit *busca_, *empenho_, *parcela_;
    QLabel *orgao_, *liquidacao_;
    EditMascara* data_;
    EditDinheiro* valor_;
    QPlainTextEdit* motivo_;
};

} // namespace tavrin
