#pragma once
// The check of a year database that is about to be used for the first time
// (a restored archive): the engine's full validation and a read of every
// table. A badly damaged file can bring the engine down with the process
// that reads it, so the program never reads such a file itself: it runs the
// check in a process of its own (tavrin-conferir-banco, installed beside the
// program) and only trusts the file when that process ends cleanly with 0.
//
//   if (!ConferirEmOutroProcesso(arquivo).sao()) ... refuse the file
#include <QString>

namespace tavrin {

// The checking program's name (".exe" added on Windows).
QString NomeProgramaConferencia();
// The checking program: beside the program when it is there, otherwise the
// one of the build this program came from.
QString ProgramaConferencia();

// How long the check may run by default: a full validation of a large year
// reads every page.
inline constexpr int kTempoConferenciaPadrao = 60 * 60 * 1000;

// The check itself, in this process: why `arquivo` (a local database file)
// may not be used; empty when the validation found nothing and every user
// table could be read to its end. What tavrin-conferir-banco runs.
QString ConferirBancoAno(const QString& arquivo);

// What the check in a process of its own found.
struct ResultadoConferencia {
    enum class Estado { Sao, Danificado, NaoConferido } estado = Estado::Sao;
    // Why not sound: the checker's report, its crash, or why it did not run
    // to its end (missing program, time-out).
    QString motivo;
    bool sao() const { return estado == Estado::Sao; }
};

// Runs the checking program on `arquivo` and waits at most `tempoMs`. Sound
// only when it ended with 0; a crash or a report is damage; a program that
// does not start or a time-out leaves the file unchecked.
ResultadoConferencia ConferirEmOutroProcesso(const QString& arquivo, int tempoMs = kTempoConferenciaPadrao,
                                             const QString& programa = ProgramaConferencia());

} // namespace tavrin
