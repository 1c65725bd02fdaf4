/*
 * One filter object, owned by the window, catches Enter before the watched controls see it. A
 * button is clicked; an edit or combo box passes the focus along the tab chain. Only controls that
 * exist when aplicar runs are watched.
 */
#include "kit/forms/EnterAvanca.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

namespace tavrin {

namespace {

// The next control of the window's tab order that can take the focus.
void proximo(QWidget* w)
{
    // The chain is circular, so the walk ends back at w, and the focus stays put if nothing
    // qualifies. A widget with a focus proxy is skipped because focusing it would focus the proxy
    // instead.
    for (QWidget* n = w->nextInFocusChain(); n && n != w; n = n->nextInFocusChain()) {
        if (n->window() == w->window() && n->isEnabled() && n->isVisible() && (n->focusPolicy() & Qt::TabFocus) &&
            !n->focusProxy()) {
            n->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

} // namespace

void EnterAvanca::aplicar(QWidget* janela)
{
    auto* filtro = new EnterAvanca(janela);
    for (QLineEdit* e : janela->findChildren<QLineEdit*>())
        e->installEventFilter(filtro);
    for (QComboBox* c : janela->findChildren<QComboBox*>())
        c->installEventFilter(filtro);
    for (QAbstractButton* b : janela->findChildren<QAbstractButton*>())
        b->installEventFilter(filtro);
}

bool EnterAvanca::eventFilter(QObject* alvo, QEvent* evento)
{
    if (evento->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(evento);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            if (auto* b = qobject_cast<QAbstractButton*>(alvo)) {
                if (b->isEnabled())
                    b->click();
                // Enter on a disabled button is swallowed too.
                return true;
            }
            auto* w = qobject_cast<QWidget*>(alvo);
            // The edit's own editingFinished runs before the focus moves.
            if (auto* e = qobject_cast<QLineEdit*>(w))
                emit e->editingFinished();
            if (w)
                proximo(w);
            // Consuming the key keeps it from the edit's own Enter handling and from a dialog's
            // default button.
            return true;
        }
    }
    return QObject::eventFilter(alvo, evento);
}

QPushButton* BotaoSemPadrao(const QString& texto, QWidget* pai)
{
    auto* b = new QPushButton(texto, pai);
    b->setAutoDefault(false);
    return b;
}

} // namespace tavrin
