// A program that exports one competência's interchange files and kills
// itself (SIGKILL) right after the rename it is given, leaving the folder as
// a process killed or a machine switched off at that moment leaves it.
//
//   exportacao-interrompida <year database> <folder> <MMAAAA> <rename>
//
// Prints "concluida" when the rename never came and the export ended.
#include "ScriptedInteraction.h"
#include "db/Database.h"
#include "interchange/ExportacaoIntercambio.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc != 5)
        return 2;
    tavrin::test::ScriptedInteraction interacao;
    tavrin::db::Database banco;
    banco.connect(QString::fromLocal8Bit(argv[1]));
    tavrin::intercambio::SaidaExportacao saida;
    saida.linha = [](const QString&) {};
    const int alvo = std::atoi(argv[4]);
    saida.aposPasso = [alvo](int passo) {
        if (passo == alvo)
            std::raise(SIGKILL);
    };
    tavrin::intercambio::exportarCompetencia(
        banco, {QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), QStringLiteral("201001"), false},
        saida);
    std::printf("concluida\n");
    return 0;
}
