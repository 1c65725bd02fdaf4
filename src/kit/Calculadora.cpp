/*
 * Walks the list of calculators in order, takes the first one found, hands its full path to a
 * launcher and turns the launch result into a message, empty on success.
 */
#include "kit/Calculadora.h"

#include <QProcess>
#include <QStandardPaths>

namespace tavrin {

QString programaCalculadora()
{
    for (const QString& nome : kCalculadoras) {
        const QString caminho = QStandardPaths::findExecutable(nome);
        if (!caminho.isEmpty())
            return caminho;
    }
    return {};
}

QString iniciarCalculadora(const std::function<bool(const QString& programa)>& iniciar)
{
    const QString programa = programaCalculadora();
    // Tested before the launch, so neither launcher is ever given an empty program name.
    if (programa.isEmpty())
        return QStringLiteral("Nenhuma calculadora está instalada nesta máquina.\rInstale uma destas: ") +
               kCalculadoras.mid(0, kCalculadoras.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" ou ") +
               kCalculadoras.last() + u'.';
    const bool iniciou = iniciar ? iniciar(programa) : QProcess::startDetached(programa, {});
    return iniciou ? QString() : QStringLiteral("Não foi possível iniciar a calculadora ") + programa + u'.';
}

} // namespace tavrin
