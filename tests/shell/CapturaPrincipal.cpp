// Saves a picture of the main window with its ribbon (for a person to look
// at): captura_principal <file.png> [tab index]. Run under Xvfb.
#include "core/Contexto.h"
#include "shell/forms/TFrmPrincipal.h"

#include <QApplication>
#include <QTabWidget>
#include <QTimer>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    tavrin::ctx().iniciar();
    tavrin::TFrmPrincipal w;
    if (argc > 2)
        w.faixa()->setCurrentIndex(QString(argv[2]).toInt());
    w.resize(1900, 420);
    w.show();
    QTimer::singleShot(500, [&] {
        w.grab().save(QString::fromLocal8Bit(argc > 1 ? argv[1] : "principal.png"));
        w.encerrar();
    });
    app.exec();
    return 0;
}
