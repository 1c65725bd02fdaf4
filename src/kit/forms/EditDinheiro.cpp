#include "kit/forms/EditDinheiro.h"

#include "kit/Mascaras.h"

namespace tavrin {

EditDinheiro::EditDinheiro(QWidget* parent) : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    connect(this, &QLineEdit::editingFinished, this, &EditDinheiro::formatar);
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
