#pragma once
// A code edit: takes digits only (typed or pasted); backspace and the
// movement keys work as usual.
#include <QLineEdit>

namespace tavrin {

class EditCodigo : public QLineEdit {
    Q_OBJECT
public:
    explicit EditCodigo(int tamanhoMaximo = 32767, QWidget* parent = nullptr);
};

} // namespace tavrin
