#pragma once
// A money edit: takes "1.234,56" the Brazilian way and shows the amount
// formatted "#,##0.00" when the focus leaves it (a value with more than two
// decimals is left as typed, for the save to refuse). An edit left empty or with
// text that is no amount holds no value; text that is no amount shows in red
// once the focus leaves it, and a save asking for the field's amount
// (valorConferido) is refused naming the field, never given zero.
//
//   d.VALOR = valor_->valorConferido();   // in the save: "5000,000,00" stops it there
#include <QColor>
#include <QLineEdit>
#include <optional>

namespace tavrin {

class Currency;

class EditDinheiro : public QLineEdit {
    Q_OBJECT
public:
    explicit EditDinheiro(QWidget* parent = nullptr);

    std::optional<Currency> valor() const;
    // The amount, zero when the text is none. For what the window shows
    // while the operator types (a total, a rule on leaving the field); a
    // save takes valorConferido.
    Currency valorOuZero() const;
    // The amount for a save: zero when nothing is typed; text that is no
    // amount throws RecusaDeCampo (kit/forms/CampoRecusado.h) with the
    // refusal naming the field's caption.
    Currency valorConferido() const;
    // Nothing typed, or an amount.
    bool legivel() const;
    void definirValor(Currency v);
    // Rewrites the text in the "#,##0.00" form (left as is when it is no amount).
    void formatar();

private:
    void marcarIlegivel(bool ilegivel);
    bool marcado_ = false;
    QColor corDoTexto_; // the text's colour before the mark
};

// Before a save that reads its amounts in more than one place: the first
// money edit under `pagina` whose text is no amount refuses the save
// (valorConferido's RecusaDeCampo).
void conferirDinheiro(const QWidget* pagina);

} // namespace tavrin
