#pragma once
// The body of a window (its fields, its list of options) in a scroll area,
// so a window with more than a 1366x768 screen holds still opens whole: the
// body scrolls, and what the window lays outside it (the row of "Gravar",
// "Visualizar", "Sair") stays in view. The area asks for the body's whole
// width (no sideways scrolling) and lets the window be as short as a few
// lines of the body; the body keeps the window's background, and the field
// the cursor goes to scrolls into view.
//
//   auto* v = new QVBoxLayout(aba);
//   auto* corpo = new QWidget;  ...fields into corpo...
//   v->addWidget(new CorpoRolavel(corpo, aba), 1);
//   v->addLayout(botoes);
#include <QScrollArea>

namespace tavrin {

// The largest window that fits a 1366x768 screen with the desktop's task bar.
inline constexpr int kLarguraMaximaJanela = 1366;
inline constexpr int kAlturaMaximaJanela = 740;

class CorpoRolavel : public QScrollArea {
    Q_OBJECT
public:
    // Takes `corpo` (a widget with its layout) into the area.
    explicit CorpoRolavel(QWidget* corpo, QWidget* parent = nullptr);
    // The same for a layout: a widget is made to hold it.
    explicit CorpoRolavel(QLayout* corpo, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
};

} // namespace tavrin
