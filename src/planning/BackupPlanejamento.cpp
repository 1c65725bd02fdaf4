#include "planning/BackupPlanejamento.h"

#include "core/ConfigFiles.h"
#include "core/Contexto.h"

namespace tavrin {

QString arquivoBackupPlanejamento(const QString& idUnidade, const QString& competencia, const QDateTime& momento)
{
    return QStringLiteral("VUSK") + idUnidade + u'-' + competencia.mid(2, 4) +
           QStringLiteral("-PLANEJAMENTO_Gerado_no_Dia_") + momento.toString(QStringLiteral("dd.MM.yyyy")) +
           QStringLiteral("_as_") + momento.toString(QStringLiteral("HH.mm.ss")) +
           QStringLiteral("-GeradoPeloSistema.zip");
}

bool backupAntesPlanejamento(db::Database& banco, const QString& arquivoBanco, const QDateTime& momento)
{
    const ContextoTrabalho& c = ctx();
    const QString pasta = ProcessoBackup::pastaBackup(
        c.PastaPrograma, lerConfigServidor(QStringLiteral("ipServidor.ini")), c.IdUnidadeTrabalho);
    const QString arquivo = pasta + arquivoBackupPlanejamento(c.IdUnidadeTrabalho, c.CompetenciaAtual, momento);
    const QString origem = arquivoBanco.isEmpty() ? c.PastaExercicio + kArquivoBancoAno : arquivoBanco;
    return ConfirmarBackupOperacao(RealizarBackup(banco, arquivo, origem));
}

} // namespace tavrin
