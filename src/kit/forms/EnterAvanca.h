#pragma once
#include <QObject>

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

} // namespace tavrin
