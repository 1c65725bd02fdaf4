#include "kit/forms/Aplicacao.h"

#include "core/Interaction.h"
#include "db/DbError.h"
#include "kit/forms/CampoRecusado.h"
#include "kit/forms/RodaSoComFoco.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace tavrin {

namespace {

// A key that reached a field after no shortcut took it: Alt with a printable
// character, Ctrl not held (Ctrl+Alt is AltGr on Windows, which types).
bool altSemAtalho(QObject* receptor, const QKeyEvent* e)
{
    const auto mods = e->modifiers();
    if (!(mods & Qt::AltModifier) || (mods & Qt::ControlModifier) || e->text().isEmpty() || !e->text().at(0).isPrint())
        return false;
    return qobject_cast<QLineEdit*>(receptor) || qobject_cast<QAbstractSpinBox*>(receptor) ||
           qobject_cast<QPlainTextEdit*>(receptor) || qobject_cast<QTextEdit*>(receptor) ||
           qobject_cast<QComboBox*>(receptor) || qobject_cast<QAbstractItemView*>(receptor);
}

} // namespace

Aplicacao::Aplicacao(int& argc, char** argv) : QApplication(argc, argv)
{
    instalarRodaSoComFoco();
}

bool Aplicacao::notify(QObject* receiver, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && altSemAtalho(receiver, static_cast<QKeyEvent*>(event)))
        return true;
    try {
        return QApplication::notify(receiver, event);
    } catch (const RecusaDeCampo& r) {
        // A refusal of what was typed, not a failure: warned, and the
        // cursor on the field to mend.
        ui().warning(r.mensagem(), kCaptionSistema);
        focarCampoRecusado(r.campo());
        return false;
    } catch (...) {
        const QString texto = textoDoErro(std::current_exception());
        // Showing the message runs an event loop of its own: a second error
        // from there is caught by this same guard.
        ui().error(texto);
        return false;
    }
}

QString textoDoErro(std::exception_ptr erro)
{
    try {
        std::rethrow_exception(erro);
    } catch (const db::DbError& e) {
        return e.message();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Erro inesperado.");
    }
}

} // namespace tavrin
