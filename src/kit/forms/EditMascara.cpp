#include "kit/forms/EditMascara.h"

#include "kit/Mascaras.h"

namespace tavrin {

EditMascara::EditMascara(const QString& mascara, QWidget* parent) : QLineEdit(parent), mascara_(mascara)
{
    // The blank of a typed position is a space, so an empty date reads "  /  /    ".
    setInputMask(mascara + QStringLiteral("; "));
}

QString EditMascara::valor() const
{
    return textoSemLiterais(mascara_, displayText());
}

void EditMascara::definirValor(const QString& valor)
{
    setText(aplicarMascara(mascara_, valor));
}

} // namespace tavrin
