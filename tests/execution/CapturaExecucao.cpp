// Saves a picture of the execution screen (for a person to look at):
// captura_execucao <file.png> [mode] [level]. Run under Xvfb; needs no
// database open (the data modules are made on a closed connection).
#include "core/Contexto.h"
#include "execution/forms/TTelaExecucao.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    tavrin::ctx().iniciar();
    tavrin::ctx().CompetenciaAtual = QStringLiteral("052021");
    tavrin::ctx().ModoTelaExecucao = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 2;
    tavrin::ctx().NivelAcesso = argc > 3 ? QString::fromLocal8Bit(argv[3]).toInt() : 4;
    tavrin::TTelaExecucao tela;
    tela.show();
    QTimer::singleShot(500, [&] {
        tela.grab().save(QString::fromLocal8Bit(argc > 1 ? argv[1] : "execucao.png"));
        app.quit();
    });
    app.exec();
    return 0;
}
