#include "kit/forms/EditCodigo.h"

#include <QRegularExpressionValidator>

namespace tavrin {

EditCodigo::EditCodigo(int tamanhoMaximo, QWidget* parent) : QLineEdit(parent)
{
    setMaxLength(tamanhoMaximo);
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
}

} // namespace tavrin
