#pragma once
// "Despesas Extra Orçamentária Restos a Pagar": payments of carried-over
// commitments (mode 1) and their reversals (mode 2) on the cash-entry
// window. The amounts, parcels, withholding rows and caps are the rules of
// treasury/RestosAPagarCaixa; this window only gathers the fields.
#include "treasury/RestosAPagarCaixa.h"
#include "treasury/forms/JanelaCaixa.h"

class QComboBox;
class QLabel;
class QTableWidget;
class QPlainTextEdit;

namespace tavrin {

class EditCodigo;
class EditDinheiro;
class EditMascara;
class GrupoRadio;

class TEXECaixaDespesaRestosAPagar : public JanelaCaixa {
    Q_OBJECT
public:
    explicit TEXECaixaDespesaRestosAPagar(QWidget* parent = nullptr);

    // Leaving "Ano do Empenho": loads the commitment and its totals.
    bool carregarEmpenho();
    // Leaving "Nº Parcela", "Valor Bruto R$*" and "Valor Liquido R$*".
    void sairParcela();
    void sairBruto();
    void sairLiquido();
    void excluir() override;

    // The liquidation window for the commitment; modal unless replaced (tests).
    std::function<void(int nemp, const QString& ano)> liquidar;
    // The retention grid; the modal grid of the budget payments unless
    // replaced (tests).
    std::function<std::optional<std::vector<LinhaRetencao>>(const PagamentoRP&, std::vector<LinhaRetencao>)> grade;

protected:
    void novaEntrada() override;
    bool carregarEntrada(const db::Dataset& linha) override;
    std::vector<int> gravarEntrada() override;
    void aoMostrarEntrada() override;

private:
    PagamentoRP entrada() const;
    void mostrarTotais();
    void mostrarMovimentos();
    void fontesDaConta();

    SituacaoRP situacao_;
    bool valorConferido_ = false;
    PagamentoRP estornada_; // reversal: the paid parcel copied
    EditCodigo *nemp_, *ano_, *parcela_, *conta_, *fonte_, *chave_, *fornecedor_;
    QLineEdit *complemento_, *doc_, *docDebAut_, *cheque_, *numeroNF_, *serieNF_;
    EditMascara *data_, *dataNF_;
    EditDinheiro *bruto_, *liquido_, *inss_, *irrf_, *rpps_;
    QComboBox* detalhe_;
    GrupoRadio* exercicio_;
    QPlainTextEdit* historico_;
    QLabel *lbRestos_, *lbLiquidado_, *lbPago_, *lbSaldo_, *lbSaldoLegenda_;
    QTableWidget* movimentos_;
};

} // namespace tavrin
