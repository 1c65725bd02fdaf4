#pragma once
#include <QObject>

class QPushButton;
class QString;
class QWidget;

namespace tavrin {

// Enter in an edit or a list moves the focus to the next control, the way
// the data-entry windows of the system behave; on a button it clicks it.
class EnterAvanca : public QObject {
public:
    // Watches every edit, combo box and button inside `janela`.
    static void aplicar(QWidget* janela);

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override;

private:
    explicit EnterAvanca(QObject* parent) : QObject(parent) {}
};

// A button that never becomes the dialog's default one: Enter on an edit
// moves on (EnterAvanca) instead of clicking it.
QPushButton* BotaoSemPadrao(const QString& texto, QWidget* pai);

} // namespace tavrin
