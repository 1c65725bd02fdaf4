#pragma once
// The budget payment window: the list of the competência's payments (or,
// with TipoLancamentoExecucao "2", reversals), the entry of a new one or the
// alteration of a stored one, and the retention grid. Every rule and every
// row written is GravacaoPagamento's.
#include "execution/PagamentoEmpenho.h"
#include "kit/forms/Janela.h"
#include "treasury/forms/TFormStringGrid.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QTabWidget;
class QLabel;
class QWidget;

namespace tavrin {

class EditDinheiro;
class EditMascara;

class TEXECaixaDespesaOrcamentaria : public JanelaModal {
    Q_OBJECT
public:
    explicit TEXECaixaDespesaOrcamentaria(QWidget* parent = nullptr);

    // The payment document of a saved movement: the print dialog (kind 6,
    // registered as "TFrmPrepararImpressao") unless replaced (tests).
    std::function<void(int codigo)> imprimir;
    // The retention grid; the modal TFormStringGrid unless replaced (tests).
    GravacaoPagamento::GradeRetencoes grade;

    void incluir();
    void alterar();
    void excluir();
    // "&Gravar": the movement's code once saved.
    std::optional<int> gravar();
    void cancelar();
    void recarregarLista();
    int modoEntrada() const { return modo_; }
    // A payment being entered or altered.
    bool alteracoesPendentes() const override { return modo_ != 0; }

protected:
    bool eventFilter(QObject* alvo, QEvent* e) override;

private:
    void montarLista(QWidget* pagina);
    void montarEntrada(QWidget* pagina);
    void mostrarLista();
    void mostrarEntrada();
    void habilitarEntrada();
    void limparEntrada();
    void aoSairDoNumero();
    void aoSairDaParcela();
    void aoEscolherConta();
    void aoSairDaFonte();
    void aoSairDoDetalhe();
    void aoSairDoBruto();
    void aoSairDoLiquido();
    void aoSairDaData();
    void atualizarBasesSefip();
    void preencher(const Pagamento& p);
    Pagamento lerEntrada() const;
    int idSelecionado() const;
    int exercicio() const;

    db::Database& banco_;
    GravacaoPagamento gravacao_;
    bool estorno_;
    int modo_ = 0; // 1 insertion, 2 alteration
    int contaEmpenhosAPagar_ = 0;
    Pagamento atual_;
    std::optional<SituacaoEmpenho> situacao_;

    QTabWidget* paginas_;
    QWidget *lista_, *entrada_;
    QTableWidget* grade_;
    QLineEdit *buscaEmpenho_, *buscaConta_, *buscaCheque_, *buscaDebito_, *buscaNota_, *buscaControle_;
    QComboBox* ordem_;
    QLineEdit* filtroNome_;
    EditMascara* filtroDocumento_;
    QRadioButton *filtroCpf_, *filtroCnpj_;
    QPushButton *incluir_, *alterar_, *excluir_;

    QLineEdit *numero_, *parcela_, *conta_, *fonte_, *cheque_, *debito_, *complemento_, *documento_;
    EditMascara* data_;
    QComboBox *contas_, *fontes_, *detalhe_, *tipoFonte_;
    QLabel *contribuinte_, *numeroNF_, *serieNF_, *dataNF_;
    EditDinheiro *bruto_, *liquido_;
    QPlainTextEdit* historico_;
    QRadioButton *original_, *retificacao_;
    QWidget* sefip_;
    QLineEdit *inss_, *irrf_, *rpps_;
    QLabel *valorInss_, *valorIrrf_, *valorRpps_;
    QLabel *valorEmpenho_, *valorLiquidado_, *valorPago_, *saldo_;
};

} // namespace tavrin
