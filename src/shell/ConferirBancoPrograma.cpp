// tavrin-conferir-banco FILE: checks a year database file (the engine's full
// validation and a read of every table) in a process of its own, so that a
// file that brings the engine down takes only this process with it.
// Exits 0 when the file is sound; otherwise prints why and exits 1.
#include "shell/ConferenciaBanco.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2) {
        std::fputs("uso: tavrin-conferir-banco ARQUIVO.FDB\n", stderr);
        return 2;
    }
    const QString motivo = tavrin::ConferirBancoAno(args.at(1));
    if (motivo.isEmpty())
        return 0;
    std::fputs(motivo.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    return 1;
}
