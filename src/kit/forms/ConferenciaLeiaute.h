#pragma once
// The mechanical checks of a window's layout as it stands (visible widgets
// only): a window larger than a 1366x768 screen holds (kLarguraMaximaJanela x
// kAlturaMaximaJanela; a maximized window takes the screen it is on) or
// standing past its screen's edge when it could lie inside it, two
// captions alike in one group, a field wider than the window or reaching past
// its edge, a column of a list (its header's section) starting past the
// window's right edge, a required field whose caption lacks the "*" (or a
// "*" written another way than "Nome*"), a caption whose text does not fit
// its width.
// Each fault names the window and the widget.
//
//   for (const QString& p : conferirLeiaute(janela)) ADD_FAILURE() << p;
#include <QStringList>

class QWidget;

namespace tavrin {

QStringList conferirLeiaute(QWidget* janela);

} // namespace tavrin
