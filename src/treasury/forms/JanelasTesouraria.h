#pragma once
// The treasury windows the execution screen opens, by class name.
#include <QMap>
#include <QString>
#include <functional>

class QWidget;

namespace tavrin {

void registrarJanelasTesouraria(QMap<QString, std::function<void(QWidget*)>>& janelas);

} // namespace tavrin
