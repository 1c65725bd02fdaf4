#include "core/Contexto.h"
#include "core/forms/QtInteraction.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(tavrin::kTituloAplicacao);
    tavrin::QtInteraction interaction;
    tavrin::setInteraction(&interaction);
    tavrin::ctx().iniciar();

    QMainWindow window;
    window.setWindowTitle(tavrin::kTituloAplicacao);
    window.resize(1024, 700);
    window.show();
    return app.exec();
}
