#include "kit/forms/EditDinheiro.h"

#include "core/Currency.h"
#include "kit/Mascaras.h"

namespace tavrin {

EditDinheiro::EditDinheiro(QWidget* parent) : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    connect(this, &QLineEdit::editingFinished, this, &EditDinheiro::formatar);
}

std::optional<Currency> EditDinheiro::valor() const
{
    return Currency::parse(text());
}

Currency EditDinheiro::valorOuZero() const
{
    return valor().value_or(Currency());
}

void EditDinheiro::definirValor(Currency v)
{
    setText(v.format(kFormatoDinheiro));
}

void EditDinheiro::formatar()
{
    if (const auto v = valor())
        setText(v->format(kFormatoDinheiro));
}

} // namespace tavrin
