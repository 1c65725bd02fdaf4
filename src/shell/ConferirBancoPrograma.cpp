// tavrin-conferir-banco FILE: checks a year database file (the engine's full
// validation and a read of every table) in a process of its own, so that a
// file that brings the engine down takes only this process with it.
// Exits 0 when the file is sound; 3 when it is sound with the validation's
// warnings, printing them; otherwise prints why and exits 1.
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
    const tavrin::ResultadoConferencia r = tavrin::ConferirBancoAno(args.at(1));
    const QString texto = r.sao() ? r.avisos : r.motivo;
    if (!texto.isEmpty()) {
        std::fputs(texto.toUtf8().constData(), stdout);
        std::fputc('\n', stdout);
    }
    if (!r.sao())
        return tavrin::kSaidaConferenciaDanificado;
    return r.avisos.isEmpty() ? tavrin::kSaidaConferenciaSao : tavrin::kSaidaConferenciaComAvisos;
}
