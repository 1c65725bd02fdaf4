#pragma once
#include <QDialog>
#include <functional>

namespace tavrin {

// The wait form shown around long operations: borderless, centred, grey,
// with its two lines of text.
class TFrmEspera : public QDialog {
public:
    explicit TFrmEspera(QWidget* parent = nullptr);
};

// The `espera` callback of the long operations: true shows a wait form over
// `dono` (painted at once, since the operation blocks the loop), false
// removes it.
std::function<void(bool)> CallbackEspera(QWidget* dono = nullptr);

} // namespace tavrin
