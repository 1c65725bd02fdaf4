#pragma once
// The reconciliation and query windows the execution screen opens, by
// class name.
#include <QMap>
#include <QString>
#include <functional>

class QWidget;

namespace tavrin {

void registrarJanelasConciliacao(QMap<QString, std::function<void(QWidget*)>>& janelas);

} // namespace tavrin
