#pragma once
// The automatic backup taken before the plan or next year's budget is
// rewritten as a whole (base-year change of the PPA, transfer of the budget
// into the next exercise), the way the year opening takes it: an archive in
// the unit's backup folder, and the operator's choice to go on when it fails.
#include "shell/Backup.h"

#include <QDateTime>

namespace tavrin {

// "VUSK" + unit + "-" + year of the competência + "-PLANEJAMENTO_Gerado_no_Dia_dd.MM.yyyy_as_hh.mm.ss-GeradoPeloSistema.zip".
QString arquivoBackupPlanejamento(const QString& idUnidade, const QString& competencia, const QDateTime& momento);

// Takes the backup of `arquivoBanco` (by default PastaExercicio + "DBKVEL.FDB")
// and answers whether the operation may go on (ConfirmarBackupOperacao).
bool backupAntesPlanejamento(db::Database& banco, const QString& arquivoBanco = {},
                             const QDateTime& momento = QDateTime::currentDateTime());

} // namespace tavrin
