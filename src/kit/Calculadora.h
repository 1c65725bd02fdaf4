#pragma once
// The desktop's calculator, which F2 starts in the cash-entry forms: the
// first of kCalculadoras found on the PATH, started detached with no
// argument and never through a shell.
#include <QString>
#include <QStringList>
#include <functional>

namespace tavrin {

inline const QStringList kCalculadoras{QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"),
                                       QStringLiteral("galculator"), QStringLiteral("mate-calc"),
                                       QStringLiteral("xcalc")};

// The calculator's executable: the first of kCalculadoras on the PATH, empty
// when none is installed.
QString programaCalculadora();

// Starts the calculator; answers the message to show, empty when it
// started. `iniciar` (tests) stands for QProcess::startDetached.
QString iniciarCalculadora(const std::function<bool(const QString& programa)>& iniciar = {});

} // namespace tavrin
