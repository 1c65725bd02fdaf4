#include "kit/forms/RodaSoComFoco.h"

#include <QApplication>
#include <QComboBox>
#include <QWheelEvent>

namespace tavrin {

namespace {

class RodaSoComFoco : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override
    {
        if (evento->type() == QEvent::Polish) {
            // A list takes the cursor from a click or Tab, never from the
            // wheel passing over it.
            if (auto* lista = qobject_cast<QComboBox*>(alvo); lista && lista->focusPolicy() == Qt::WheelFocus)
                lista->setFocusPolicy(Qt::StrongFocus);
        } else if (evento->type() == QEvent::Wheel) {
            auto* lista = qobject_cast<QComboBox*>(alvo);
            if (lista && !lista->hasFocus()) {
                repassar(lista, static_cast<QWheelEvent*>(evento));
                return true;
            }
        }
        return false;
    }

private:
    // The wheel goes to what holds the list (the scrolled page), as though
    // the list were not there.
    static void repassar(QComboBox* lista, const QWheelEvent* roda)
    {
        for (QWidget* w = lista->parentWidget(); w; w = w->parentWidget()) {
            QWheelEvent copia(w->mapFromGlobal(roda->globalPosition()), roda->globalPosition(), roda->pixelDelta(),
                              roda->angleDelta(), roda->buttons(), roda->modifiers(), roda->phase(), roda->inverted(),
                              roda->source(), roda->pointingDevice());
            copia.setAccepted(false);
            QCoreApplication::sendEvent(w, &copia);
            if (copia.isAccepted() || w->isWindow())
                return;
        }
    }
};

QObject* filtroRoda = nullptr;

} // namespace

void instalarRodaSoComFoco()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (filtroRoda || !app)
        return;
    filtroRoda = new RodaSoComFoco(app);
    app->installEventFilter(filtroRoda);
    // A new application (the tests make more than one) takes a filter of
    // its own.
    QObject::connect(filtroRoda, &QObject::destroyed, [] { filtroRoda = nullptr; });
}

// Every application made, the program's and each test program's.
Q_COREAPP_STARTUP_FUNCTION(instalarRodaSoComFoco)

} // namespace tavrin
