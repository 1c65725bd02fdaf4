#include "kit/forms/EditTexto.h"

#include "kit/Mascaras.h"

namespace tavrin {

EditTexto::EditTexto(Caixa caixa, QWidget* parent) : QLineEdit(parent), caixa_(caixa)
{
    connect(this, &QLineEdit::textChanged, this, &EditTexto::limpar);
}

void EditTexto::limpar(const QString&)
{
    const QString texto = text();
    QString limpo = semQuebraNemBarra(texto);
    if (caixa_ == Caixa::Maiuscula)
        limpo = limpo.toUpper();
    if (limpo != texto) {
        const int pos = cursorPosition() - int(texto.size() - limpo.size());
        const bool digitado = isModified();
        setText(limpo);
        setModified(digitado);
        setCursorPosition(qBound(0, pos, int(limpo.size())));
    }
}

} // namespace tavrin
