#pragma once
// A line edit with an input mask ("999.999.999-99", "99/99/9999", ...):
// shows the literals, stores the typed characters without them.
//
//   EditMascara cpf(kMascaraCpf);  cpf.definirValor("52998224725");
//   cpf.valor() == "52998224725";  cpf.text() == "529.982.247-25"
#include <QLineEdit>

namespace tavrin {

class EditMascara : public QLineEdit {
    Q_OBJECT
public:
    explicit EditMascara(const QString& mascara, QWidget* parent = nullptr);

    const QString& mascara() const { return mascara_; }
    // The typed characters without the literals.
    QString valor() const;
    void definirValor(const QString& valor);
    // Nothing typed (for a date: the blank mask "  /  /    ").
    bool vazio() const { return valor().isEmpty(); }

private:
    QString mascara_;
};

} // namespace tavrin
