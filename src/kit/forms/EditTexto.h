#pragma once
// A text edit of the registries: drops line feeds and '|' as they are typed
// or pasted, and optionally turns everything to upper case.
#include <QLineEdit>

namespace tavrin {

class EditTexto : public QLineEdit {
    Q_OBJECT
public:
    enum class Caixa { Livre, Maiuscula };
    explicit EditTexto(Caixa caixa = Caixa::Livre, QWidget* parent = nullptr);

private:
    void limpar(const QString& texto);
    Caixa caixa_;
};

} // namespace tavrin
