// Saves a picture of the execution screen (for a person to look at):
// captura_execucao <year database> <file.png> [mode] [level], or
// captura_execucao <year database> <file.png> reserva for the reservations.
// Run under Xvfb on a copy of a year database (the windows read it).
#include "core/Contexto.h"
#include "execution/forms/TFrmReservaOrcamentaria.h"
#include "execution/forms/TTelaExecucao.h"
#include "shell/Bancos.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 3)
        return 2;
    tavrin::ctx().iniciar();
    tavrin::BancoAno().connect(QString::fromLocal8Bit(argv[1]));
    tavrin::ctx().CompetenciaAtual = QStringLiteral("052021");
    const QString modo = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QStringLiteral("2");
    tavrin::ctx().ModoTelaExecucao = modo.toInt();
    tavrin::ctx().NivelAcesso = argc > 4 ? QString::fromLocal8Bit(argv[4]).toInt() : 4;
    tavrin::ctx().VersaoFonte = QStringLiteral("2");
    int r = 0;
    {
        std::unique_ptr<QDialog> janela;
        if (modo == QStringLiteral("reserva"))
            janela = std::make_unique<tavrin::TFrmReservaOrcamentaria>();
        else
            janela = std::make_unique<tavrin::TTelaExecucao>();
        QDialog& tela = *janela;
        tela.show();
        QTimer::singleShot(500, [&] {
            r = tela.grab().save(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
            app.quit();
        });
        app.exec();
    }
    tavrin::BancoAno().disconnect();
    return r;
}
