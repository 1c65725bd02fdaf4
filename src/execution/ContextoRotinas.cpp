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
    return pasta + QStringLiteral("VUSK") + c.idUnidade + u'-' + c.ano() + u'-' + marca +
           QStringLiteral("_Gerado_no_Dia_") + momento.toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral("_as_") +
           momento.toString(QStringLiteral("HH.mm.ss")) + QStringLiteral("-GeradoPeloSistema.zip");
}

bool backupAntesDaRotina(const ContextoRotinas& c, const QString& marca, const FazerBackup& backup)
{
    const QString arquivo = arquivoBackupRotina(c, marca, QDateTime::currentDateTime());
    ResultadoBackup r;
    if (backup) {
        r = backup(arquivo);
    } else {
        QDir().mkpath(QFileInfo(arquivo).absolutePath());
        r = RealizarBackup(BancoAno(), arquivo, c.pastaExercicio + kArquivoBancoAno);
    }
    return ConfirmarBackupOperacao(r);
}

} // namespace tavrin
