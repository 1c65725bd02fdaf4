#pragma once
// The check of a year database before the program uses it (a restored
// archive, a year whose last use ended abruptly): the engine's full
// validation and a read of every table. A badly damaged file can bring the
// engine down with the process that reads it, so the program never reads
// such a file itself: it runs the check in a process of its own
// (tavrin-conferir-banco, installed beside the program) and only trusts the
// file when that process ends cleanly saying it is sound.
//
//   if (!ConferirEmOutroProcesso(arquivo).sao()) ... refuse the file
//
// Only the validation's errors are damage. A write cut short (the program
// killed, the machine switched off) leaves pages allocated and never linked
// and index entries of records no transaction committed: the engine counts
// them as warnings and works with them, so they are said, not refused. It
// also leaves back versions on pages their pointer page does not list yet,
// which the engine counts as errors of the pointer pages and its sweep takes
// away: the check sweeps a file whose only errors are those and judges it
// by what is left.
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

// What a check found.
struct ResultadoConferencia {
    enum class Estado { Sao, Danificado, NaoConferido } estado = Estado::Sao;
    // Why not sound: the validation's errors, the checker's crash, or why it
    // did not run to its end (missing program, time-out).
    QString motivo;
    // Sound, with the warnings the validation counted (what a write cut
    // short leaves and the engine works with), said for the operator; empty
    // when there were none.
    QString avisos;
    bool sao() const { return estado == Estado::Sao; }
};

// The check itself, in this process, of `arquivo` (a local database file):
// damaged when the engine's full validation counted an error or a user
// table could not be read to its end; its warnings alone leave it sound.
// What tavrin-conferir-banco runs.
ResultadoConferencia ConferirBancoAno(const QString& arquivo);

// The checking program's exit codes.
inline constexpr int kSaidaConferenciaSao = 0;
inline constexpr int kSaidaConferenciaDanificado = 1;
inline constexpr int kSaidaConferenciaComAvisos = 3;

// Runs the checking program on `arquivo` and waits at most `tempoMs`. Sound
// only when it ended with kSaidaConferenciaSao or kSaidaConferenciaComAvisos
// (its output then the warnings); a crash or a report is damage; a program
// that does not start or a time-out leaves the file unchecked, and no
// caller uses a file left so.
ResultadoConferencia ConferirEmOutroProcesso(const QString& arquivo, int tempoMs = kTempoConferenciaPadrao,
                                             const QString& programa = ProgramaConferencia());

} // namespace tavrin
