#include "kit/forms/EditDinheiro.h"

#include "core/CamposGravacao.h"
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
    // A value with more than two decimals stays as typed: the save refuses it rather than round it.
    if (const auto v = valor(); v && valorEmCentavos(*v))
        setText(v->format(kFormatoDinheiro));
}

} // namespace tavrin
