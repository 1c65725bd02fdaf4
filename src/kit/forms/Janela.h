#pragma once
// The base of the system's dialogs: shown modally, brought to the front when
// shown, Enter moving to the next control. What a dialog owns (its data
// modules among them) is freed with it when it closes.
//
//   class TFrmX : public JanelaModal { ... };   TFrmX f(this); f.exibir();
#include <QDialog>

namespace tavrin {

class JanelaModal : public QDialog {
    Q_OBJECT
public:
    explicit JanelaModal(QWidget* parent = nullptr);
    // Installs Enter-advances over every control (call once the controls exist)
    // and shows the dialog modally.
    int exibir();

protected:
    void showEvent(QShowEvent* e) override;
};

} // namespace tavrin
