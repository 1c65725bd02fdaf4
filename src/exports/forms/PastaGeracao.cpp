#include "exports/forms/PastaGeracao.h"

#include "core/Contexto.h"
#include "core/Interaction.h"
#include "execution/ArquivosExternos.h"
#include "exports/sagres/BalanceteSagres.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace tavrin {

QString pastaGeracaoInicial()
{
    if (ctx().TerminalService)
        return QStringLiteral("\\\\TSCLIENT\\") + ctx().CaminhoGeracao;
    return QCoreApplication::applicationDirPath() + u'/';
}

std::optional<QString> escolherPastaGeracao(const QString& atual)
{
    const QString inicio = ctx().TerminalService ? QStringLiteral("\\\\TSCLIENT\\") : atual;
    for (;;) {
        const auto p = ui().chooseFolder(kTituloPastaGeracao, inicio);
        if (!p || p->isEmpty())
            return std::nullopt;
        if (QFileInfo(*p).isDir())
            return p;
        ui().error(QStringLiteral("Informe um local válido"));
    }
}

std::optional<QString> escolherPastaSagres(bool& recusada)
{
    recusada = false;
    const auto escolhida = ui().chooseFolder(kTituloPastaGeracao, QString());
    if (!escolhida)
        return std::nullopt;
    if (!QFileInfo(*escolhida).isDir()) {
        ui().error(kMsgLocalValidoSagres);
        recusada = true;
        return std::nullopt;
    }
    return escolhida;
}

} // namespace tavrin
