#include "kit/forms/Aplicacao.h"

#include "core/Interaction.h"
#include "db/DbError.h"

namespace tavrin {

Aplicacao::Aplicacao(int& argc, char** argv) : QApplication(argc, argv)
{}

bool Aplicacao::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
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
