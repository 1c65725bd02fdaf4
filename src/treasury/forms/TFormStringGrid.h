#pragma once
// The retention grid of a payment, shared by the budget payment and the
// restos-a-pagar payment windows.
#include "kit/forms/Janela.h"
#include "treasury/RetencoesPagamento.h"

#include <vector>

class QLineEdit;
class QRadioButton;
class QTableWidget;

namespace tavrin {

// "Renções de Pagamento ": one line per withholding account; closes with the
// lines when net + withheld = gross, and otherwise only by dropping them
// after a question naming what is left to spread. "Valor Retido" and
// "Saldo" follow every amount typed; "Pesquisar por..." moves to the first
// line whose code or description holds the text typed.
class TFormStringGrid : public JanelaModal {
    Q_OBJECT
public:
    TFormStringGrid(const QString& nemp, const QString& parcela, Currency bruto, Currency liquido,
                    std::vector<LinhaRetencao> linhas, QWidget* parent = nullptr);
    const std::vector<LinhaRetencao>& resultado() const { return resultado_; }
    QTableWidget* grade() const { return grade_; }
    void done(int r) override;

protected:
    bool eventFilter(QObject* alvo, QEvent* e) override;

private:
    // Reads the amount cells (an unreadable one becomes 0,00 after its
    // message), writes them back with two decimals and refreshes the totals.
    void recalcular();
    void pesquisar();

    std::vector<LinhaRetencao> linhas_, resultado_;
    Currency bruto_, liquido_;
    QTableWidget* grade_;
    QLineEdit *pesquisa_, *retido_, *saldo_;
    QRadioButton* porCodigo_;
    bool recalculando_ = false;
};

} // namespace tavrin
