#pragma once
// Driving a modal window from a test: the code under test opens it inside
// its own event loop, so the test's hands wait for it on a timer.
//
//   quandoAbrir("TFrmX", [](QWidget* w) { w->findChild<QPushButton*>("BitBtn1")->click(); });
//   botaoQueAbreAJanela->click();
#include <QAbstractButton>
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace tavrin::test {

// Runs `dirigir` on the next modal window named `nome` inside its own loop;
// one that never opens fails the test (and the modal window then open is
// closed) instead of hanging it.
inline void quandoAbrir(const QString& nome, std::function<void(QWidget*)> dirigir)
{
    auto* t = new QTimer;
    auto tentativas = std::make_shared<int>(0);
    QObject::connect(t, &QTimer::timeout, [t, nome, dirigir, tentativas] {
        QWidget* w = QApplication::activeModalWidget();
        if (w && w->objectName() == nome && w->isVisible()) {
            t->stop();
            t->deleteLater();
            dirigir(w);
            return;
        }
        if (++*tentativas > 2000) {
            t->stop();
            t->deleteLater();
            ADD_FAILURE() << "a janela " << nome.toStdString() << " não abriu";
            if (w)
                w->close();
        }
    });
    t->start(10);
}

// Clicks `botao`, which must open a modal window over `dono`; `dirigir`
// runs on it inside its own loop and the window is closed after it. Answers
// the window's name, empty when none opened. A window that never becomes
// the active modal one is closed after a bounded wait (every window left
// open but `dono`), so the test fails instead of waiting for a hand.
inline QString abrirPorClique(QAbstractButton* botao, QWidget* dono, std::function<void(QWidget*)> dirigir = {})
{
    QString aberta;
    QTimer vigia;
    int rodadas = 0;
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        QWidget* w = QApplication::activeModalWidget();
        if (w && w != dono && w->isVisible()) {
            vigia.stop();
            aberta = w->objectName();
            if (dirigir)
                dirigir(w);
            if (w->isVisible())
                w->close();
            return;
        }
        if (++rodadas > 2000) {
            vigia.stop();
            ADD_FAILURE() << botao->objectName().toStdString() << ": nenhuma janela modal abriu";
            for (QWidget* t : QApplication::topLevelWidgets())
                if (t != dono && t->isVisible())
                    t->close();
        }
    });
    vigia.start(10);
    botao->click();
    vigia.stop();
    return aberta;
}

} // namespace tavrin::test
