#pragma once
// A push button with the object name tests and the layout checks find it by.
//
//   auto* gerar = botaoNomeado(QStringLiteral("Gerar"), QStringLiteral("SpeedButton5"), this);
#include <QPushButton>

namespace tavrin {

inline QPushButton* botaoNomeado(const QString& texto, const QString& nome, QWidget* pai)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(nome);
    return b;
}

} // namespace tavrin
