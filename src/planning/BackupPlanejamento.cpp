/*
 * Names the archive from the unit, the exercise year and the moment, has it written to the unit's
 * backup folder, and turns the outcome into a go-on answer.
 */
#include "planning/BackupPlanejamento.h"

#include "core/ConfigFiles.h"
#include "core/Contexto.h"

namespace tavrin {

QString arquivoBackupPlanejamento(const QString& idUnidade, const QString& competencia, const QDateTime& momento)
{
    // The competência is month then year, so four characters from position 2 are the year:
    // "032024" gives "2024".
    return nomeBackupAutomatico(idUnidade, competencia.mid(2, 4), QStringLiteral("PLANEJAMENTO"), momento);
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
