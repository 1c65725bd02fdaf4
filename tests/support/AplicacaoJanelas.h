#pragma once
// The widgets application of a test program that opens the program's
// windows, made once for the process. Offscreen (the tests' platform), its
// screen is the area a 1366x768 display leaves beside the task bar
// (kLarguraMaximaJanela x kAlturaMaximaJanela): a maximized window, a
// preview among them, takes what it would take there, not the 800x800 of
// the offscreen platform's own screen.
#include "kit/forms/CorpoRolavel.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

namespace tavrin::test {

inline void garantirAplicacaoJanelas()
{
    if (QApplication::instance())
        return;
    static int argc = 1;
    static char nome[] = "tavrin_janelas_tests";
    static char* argv[] = {nome, nullptr};
    QTemporaryDir pasta;
    const QString configuracao = pasta.filePath(QStringLiteral("tela.json"));
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen" && pasta.isValid()) {
        QFile f(configuracao);
        if (f.open(QIODevice::WriteOnly)) {
            f.write(QStringLiteral(R"({"screens": [{"name": "tela", "x": 0, "y": 0, "width": %1, "height": %2, )"
                                   R"("logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                        .arg(kLarguraMaximaJanela)
                        .arg(kAlturaMaximaJanela)
                        .toUtf8());
            f.close();
            qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + configuracao.toLocal8Bit());
        }
    }
    // The platform reads the file while the application is made.
    new QApplication(argc, argv);
}

} // namespace tavrin::test
