#pragma once
// "Anulação de Empenhos": the competência's annulments of the work group
// (searched by commitment, filtered by creditor) and the maintenance tab
// where an annulment is typed against a commitment with its two balances
// shown. The rules are AnulacaoEmpenho's.
#include "db/Dataset.h"
#include "execution/AnulacaoEmpenho.h"
#include "kit/forms/Janela.h"

#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace tavrin {

class EditDinheiro;
class EditMascara;
class GradeDataset;
class TdmFinanceiro;

class TFrmEstornoEmpenho : public JanelaModal {
    Q_OBJECT
public:
    explicit TFrmEstornoEmpenho(QWidget* parent = nullptr);
    ~TFrmEstornoEmpenho() override;

    // The print of a saved annulment (document kind 2 of the print dialog,
    // registered as "TFrmPrepararImpressao").
    std::function<void(int codigo)> imprimirAnulacao;

private:
    void mostrarLista();
    void mostrarManutencao();
    void incluir();
    void alterar();
    void gravar();
    void escolherEmpenho();
    void recarregar();
    void lerCampos();
    void mostrarCampos();

    db::Database& banco_;
    ContextoAnulacao c_;
    std::shared_ptr<TdmFinanceiro> financeiro_;
    db::Dataset& lista_; // dmFinanceiro.cdsExibirEstornoEmp
    AnulacaoEmpenho a_;
    std::optional<Empenho> e_;
    SaldosAnulacao saldos_;
    bool inclusao_ = true;
    int numeroBusca_ = 0;

    QTabWidget* paginas_;
    GradeDataset* grade_;
    QPushButton* incluir_;
    QLineEdit *busca_, *filtroNome_, *filtroDocumento_, *empenho_;
    QCheckBox* todos_;
    QRadioButton *cpf_, *liquidadoSim_, *liquidadoNao_, *tipoInsuficiencia_, *tipoOutros_;
    QLabel *dataEmpenho_, *valorEmpenho_, *programa_, *fonte_, *orgao_, *favorecido_, *saldoPagar_, *saldoLiquidar_;
    EditMascara* data_;
    EditDinheiro* valor_;
    QPlainTextEdit* motivo_;
};

} // namespace tavrin
