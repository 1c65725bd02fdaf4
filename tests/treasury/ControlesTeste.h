#pragma once
// Driving a window's controls by object name, as a user would.
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace tavrin::test {

template <class T>
T* achar(QWidget& w, const char* nome)
{
    T* r = w.findChild<T*>(QString::fromLatin1(nome));
    EXPECT_TRUE(r) << nome;
    return r;
}

// Types into an edit and leaves it.
inline void digitar(QWidget& w, const char* nome, const QString& texto)
{
    auto* e = achar<QLineEdit>(w, nome);
    e->setFocus();
    e->selectAll();
    e->del();
    QTest::keyClicks(e, texto);
    emit e->editingFinished();
}

inline void clicar(QWidget& w, const char* nome)
{
    achar<QPushButton>(w, nome)->click();
}

} // namespace tavrin::test
