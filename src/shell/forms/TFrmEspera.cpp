/*
 * Shows a small notice while a long operation holds the event loop, and wraps it in a callback
 * that the operation calls with true at the start and false at the end. The form places itself
 * once, in its constructor. The callback creates it on demand and keeps track of it between calls.
 */
#include "shell/forms/TFrmEspera.h"

#include "core/Contexto.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>
#include <memory>

namespace tavrin {

TFrmEspera::TFrmEspera(QWidget* parent) : QDialog(parent, Qt::FramelessWindowHint | Qt::Dialog)
{
    setObjectName(QStringLiteral("TFrmEspera"));
    setWindowTitle(tituloAplicacao(ctx().AnoExercicio));
    // The operation runs on after show(), so the form must not wait for an answer.
    setModal(false);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(0xD3, 0xD3, 0xD3));
    setPalette(p);

    auto* titulo = new QLabel(QStringLiteral("Gerando informações, por favor aguarde!"), this);
    QFont f = titulo->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 3);
    titulo->setFont(f);
    auto* detalhe = new QLabel(QStringLiteral("Isso poderá levar alguns minutos..."), this);
    titulo->setAlignment(Qt::AlignCenter);
    detalhe->setAlignment(Qt::AlignCenter);

    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(30, 25, 30, 25);
    l->addWidget(titulo);
    l->addWidget(detalhe);
    adjustSize();

    const QWidget* ref = parent ? parent->window() : nullptr;
    const QRect area =
        ref && ref->isVisible()
            ? ref->frameGeometry()
            : (QApplication::primaryScreen() ? QApplication::primaryScreen()->availableGeometry() : QRect());
    // With a parent frame of 1000 x 600 at (100, 100) and a form of 300 x 100, the centres are
    // (599, 399) and (149, 49), so the form moves to (450, 350). Without a valid area the position
    // is left to the system.
    if (area.isValid())
        move(area.center() - rect().center());
}

std::function<void(bool)> CallbackEspera(QWidget* dono)
{
    // A std::function may be copied, and the shared pointer makes the copies work on one form. The
    // inner QPointer turns null if the form is destroyed, so a later true creates a new one.
    auto atual = std::make_shared<QPointer<TFrmEspera>>();
    QPointer<QWidget> pai(dono);
    return [atual, pai](bool mostrar) {
        if (mostrar) {
            if (!*atual) {
                *atual = new TFrmEspera(pai);
                (*atual)->setAttribute(Qt::WA_DeleteOnClose);
            }
            (*atual)->show();
            (*atual)->raise();
            (*atual)->repaint();
            // Lets the form be painted while clicks and keys are held back, so the user cannot
            // start something else in the middle of the operation.
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        } else if (*atual) {
            (*atual)->close();
            *atual = nullptr;
        }
    };
}

} // namespace tavrin
