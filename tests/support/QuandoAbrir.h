#pragma once
// Driving a modal window from a test: the code under test opens it inside
// its own event loop, so the test's hands wait for it on a timer.
//
//   quandoAbrir("TFrmX", [](QWidget* w) { w->findChild<QPushButton*>("BitBtn1")->click(); });
//   botaoQueAbreAJanela->click();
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

} // namespace tavrin::test
