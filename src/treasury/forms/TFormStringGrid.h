#pragma once
// The retention grid of a payment, shared by the budget payment and the
// restos-a-pagar payment windows.
#include "kit/forms/Janela.h"
#include "treasury/RetencoesPagamento.h"

#include <vector>

class QTableWidget;

namespace tavrin {

// "Renções de Pagamento ": one line per withholding account; closes only
// when net + withheld = gross.
class TFormStringGrid : public JanelaModal {
    Q_OBJECT
public:
    TFormStringGrid(const QString& nemp, const QString& parcela, Currency bruto, Currency liquido,
                    std::vector<LinhaRetencao> linhas, QWidget* parent = nullptr);
    const std::vector<LinhaRetencao>& resultado() const { return resultado_; }
    QTableWidget* grade() const { return grade_; }
    void done(int r) override;

private:
    std::vector<LinhaRetencao> linhas_, resultado_;
    Currency bruto_, liquido_;
    QTableWidget* grade_;
};

} // namespace tavrin
