#pragma once
// What the routines of the execution screen (year opening, renumbering,
// liquidation fit, outside files, statements) read from the working
// context, gathered once by the screen so the routines take it as a value
// and tests give their own.
#include "core/Contexto.h"
#include "shell/Backup.h"

#include <QDateTime>
#include <QString>
#include <functional>

namespace tavrin {

struct ContextoRotinas {
    QString competencia;  // "MMAAAA"
    QString anoExercicio; // "AAAA"
    QString cpfOperador;
    QString idUnidade;      // two digits of the backup names
    QString unidadeGestora; // "201001"
    QString versaoReceita;
    QString pastaPrograma;  // with a final '/'
    QString pastaExercicio; // with a final '/'
    int grupoTrabalho = 0;
    bool terminalService = false;

    // Characters 3-6 of the competência.
    QString ano() const { return competencia.mid(2, 4); }
    QString mes() const { return competencia.left(2); }

    static ContextoRotinas atual()
    {
        const ContextoTrabalho& c = ctx();
        return {c.CompetenciaAtual, c.AnoExercicio,  c.CpfOperador,    c.IdUnidadeTrabalho, c.UnidadeGestora,
                c.VersaoReceita,    c.PastaPrograma, c.PastaExercicio, c.GrupoTrabalho,     c.TerminalService};
    }
};

// Makes the backup archive a rewrite asks for first; tests replace it.
using FazerBackup = std::function<ResultadoBackup(const QString& arquivoZip)>;

// The archive of a routine: "VUSK" + unit + "-" + year + "-" + marca +
// "_Gerado_no_Dia_dd.MM.yyyy_as_hh.mm.ss-GeradoPeloSistema.zip" in the
// unit's backup folder.
QString arquivoBackupRotina(const ContextoRotinas& c, const QString& marca, const QDateTime& momento);

// The backup of the year database before a rewrite, with the shared
// reaction to its result; true when the routine may go on. An empty
// `backup` runs RealizarBackup on the program's year database.
bool backupAntesDaRotina(const ContextoRotinas& c, const QString& marca, const FazerBackup& backup);

} // namespace tavrin
