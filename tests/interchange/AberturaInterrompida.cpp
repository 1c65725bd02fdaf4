// A program that opens the next exercise of a year database and kills
// itself (SIGKILL) right after the step it is given, leaving the files as a
// process killed or a machine switched off at that moment leaves them.
//
//   abertura-interrompida <program folder> <year folder> <year> <step>
//
// Prints "concluida" when the step never came and the opening ended, or the
// error that ended it.
#include "ScriptedInteraction.h"
#include "core/Contexto.h"
#include "interchange/AberturaExercicio.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc != 5)
        return 2;
    tavrin::test::ScriptedInteraction interacao;
    tavrin::ctx().PastaPrograma = QString::fromLocal8Bit(argv[1]);
    tavrin::ParametrosAbertura p;
    p.pastaExercicio = QString::fromLocal8Bit(argv[2]);
    p.anoAtual = std::atoi(argv[3]);
    p.contexto.idUnidade = QStringLiteral("01");
    p.contexto.pastaPrograma = tavrin::ctx().PastaPrograma;
    // The backup of an existing next year is the backup's own concern; here it succeeds at once.
    p.backup = [](const QString&) { return tavrin::ResultadoBackup::Realizado; };
    const int alvo = std::atoi(argv[4]);
    p.aposPasso = [alvo](int passo) {
        if (passo == alvo)
            std::raise(SIGKILL);
    };
    const tavrin::ResultadoAbertura r = tavrin::habilitarExercicioSeguinte(p);
    std::printf("%s\n", r.ok ? "concluida" : r.mensagem.toLocal8Bit().constData());
    return r.ok ? 0 : 1;
}
