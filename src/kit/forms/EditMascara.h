#pragma once
// A line edit with an input mask ("999.999.999-99", "99/99/9999", ...):
// shows the literals, stores the typed characters without them. A click
// past what is typed, or the cursor put in by the program (a form's
// "Incluir" focusing its first field), lands where typing goes on (the start
// of the empty part), never in the middle or at the end of the blank mask.
//
//   EditMascara cpf(kMascaraCpf);  cpf.definirValor("52998224725");
//   cpf.valor() == "52998224725";  cpf.text() == "529.982.247-25"
#include <QLineEdit>

namespace tavrin {

class EditMascara : public QLineEdit {
    Q_OBJECT
public:
    // `branco`: what a position not typed yet shows.
    explicit EditMascara(const QString& mascara, QWidget* parent = nullptr, QChar branco = u' ');

    const QString& mascara() const { return mascara_; }
    // Another mask for the same box (a CPF or a CNPJ as a radio chooses);
    // what was typed is laid into the new one.
    void trocarMascara(const QString& mascara);
    // The typed characters without the literals.
    QString valor() const;
    void definirValor(const QString& valor);
    // Nothing typed (for a date: the blank mask "  /  /    ").
    bool vazio() const { return valor().isEmpty(); }
    // Where typing goes on: the first typed position after the last
    // character typed (0 when nothing is typed).
    int inicioDoVazio() const;

    // Never narrower than its mask filled in: a layout short of room
    // squeezes the box no further than where every character still shows.
    QSize minimumSizeHint() const override;

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;

private:
    QString mascara_;
    QChar branco_;
};

} // namespace tavrin
