#pragma once
// "Despesas Extra Orçamentária Restos a Pagar": payments of carried-over
// commitments (mode 1) and their reversals (mode 2) on the cash-entry
// window. The amounts, parcels, withholding rows and caps are the rules of
// treasury/RestosAPagarCaixa; this window only gathers the fields.
#include "treasury/RestosAPagarCaixa.h"
#include "treasury/forms/JanelaCaixa.h"

#include <initializer_list>
#include <optional>
#include <utility>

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
    // The gross's checks, on leaving it or (`naGravacao`) by the save, which
    // keeps the net typed.
    void conferirBruto(bool naGravacao);
    void mostrarTotais();
    void mostrarMovimentos();
    void fontesDaConta();

    // The focus to the first field the save's required test names.
    void focarRecusado(const QString& coluna);
    // The focus goes on to `campo`, as the entry's order has it, when it is
    // still where the field was left from (`deOnde`) or already on `campo`;
    // a field the operator clicked keeps it.
    void seguirPara(QWidget* campo, std::initializer_list<const QWidget*> deOnde);
    // The typed commitment is not the one loaded.
    bool outroEmpenho() const;

    SituacaoRP situacao_;
    // The commitment the totals are of (number, year), once loaded.
    std::optional<std::pair<int, QString>> carregado_;
    bool valorConferido_ = false;
    // The gross amount as the last check left it, accepted or refused; a
    // gross never checked, or changed since, is checked by the save.
    std::optional<Currency> brutoConferido_;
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
