#pragma once
// A money edit: takes "1.234,56" the Brazilian way and shows the amount
// formatted "#,##0.00" when the focus leaves it (a value with more than two
// decimals is left as typed, for the save to refuse). An edit left empty or with
// text that is no amount holds no value.
#include <QLineEdit>
#include <optional>

namespace tavrin {

class Currency;

class EditDinheiro : public QLineEdit {
    Q_OBJECT
public:
    explicit EditDinheiro(QWidget* parent = nullptr);

    std::optional<Currency> valor() const;
    // The amount, zero when the text is none.
    Currency valorOuZero() const;
    void definirValor(Currency v);
    // Rewrites the text in the "#,##0.00" form (left as is when it is no amount).
    void formatar();
};

} // namespace tavrin
