/*
 * Names the backup archive of a routine and makes that backup before the routine rewrites data,
 * through the given function or the program's own backup, passing the result to the shared
 * confirmation.
 */
#include "execution/ContextoRotinas.h"

#include "core/ConfigFiles.h"
#include "shell/Bancos.h"

#include <QDir>
#include <QFileInfo>

namespace tavrin {

QString arquivoBackupRotina(const ContextoRotinas& c, const QString& marca, const QDateTime& momento)
{
    const QString pasta =
        ProcessoBackup::pastaBackup(c.pastaPrograma, lerConfigServidor(QStringLiteral("ipServidor.ini")), c.idUnidade);
    return pasta + nomeBackupAutomatico(c.idUnidade, c.ano(), marca, momento);
}

bool backupAntesDaRotina(const ContextoRotinas& c, const QString& marca, const FazerBackup& backup)
{
    const QString arquivo = arquivoBackupRotina(c, marca, QDateTime::currentDateTime());
    ResultadoBackup r;
    if (backup) {
        r = backup(arquivo);
    } else {
        // Only the built-in path creates the folder; a supplied function receives the bare file
        // name.
        QDir().mkpath(QFileInfo(arquivo).absolutePath());
        r = RealizarBackup(BancoAno(), arquivo, c.pastaExercicio + kArquivoBancoAno);
    }
    return ConfirmarBackupOperacao(r);
}

} // namespace tavrin
