// A program that takes the journal-rebuild lock of a year database and then
// waits, holding it, to be killed: the tests kill it with SIGKILL, as a
// rebuild killed midway leaves the lock.
//
//   segurar-trava-plano <year database>
//
// Prints "tomada" once it holds the lock, "recusada" when it was refused, or
// the error that kept it from asking.
#include "ScriptedInteraction.h"
#include "db/Database.h"
#include "execution/TravaPlanoContas.h"

#include <cstdio>
#include <exception>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    tavrin::test::ScriptedInteraction interacao;
    tavrin::db::Database banco;
    try {
        banco.connect(QString::fromLocal8Bit(argv[1]));
        const bool tomada = tavrin::travarPlanoContas(banco);
        std::printf("%s\n", tomada ? "tomada" : "recusada");
        std::fflush(stdout);
        if (!tomada)
            return 1;
    } catch (const std::exception& e) {
        std::printf("%s\n", e.what());
        std::fflush(stdout);
        return 1;
    }
    for (;;)
        pause();
}
