#pragma once
// Driving a window's controls by object name, as a user would.
#include "ScriptedInteraction.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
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

// The window on the screen and active: the focus, Tab and the mouse reach it
// as they reach the operator's.
inline void mostrarAtiva(QWidget& w)
{
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
}

// The operator's mouse on a control: an edit takes the cursor (its text
// selected, to be typed over), a button is pressed.
inline void clicarNo(QWidget& w, const char* nome)
{
    auto* c = achar<QWidget>(w, nome);
    QTest::mouseClick(c, Qt::LeftButton);
    if (auto* e = qobject_cast<QLineEdit*>(c))
        QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
}

// Keys where the focus is.
inline void teclar(const QString& texto)
{
    QTest::keyClicks(QApplication::focusWidget(), texto);
}

inline void tabular()
{
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
}

inline QString nomeDoFoco()
{
    return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
}

// "&Gravar" by its shortcut (Alt+G) with the cursor still in the field typed
// last: a mnemonic moves no focus, so nothing leaves that field and only the
// save can check it. The mnemonic clicks after a short animation: waits
// until `feito`.
inline void gravarPeloAtalho(const std::function<bool()>& feito)
{
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_G, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor(feito, 60000)) << "the save never ended";
}

// A save that runs shows a message or a question: it has run once the first
// of them is shown.
inline void gravarPeloAtalho(ScriptedInteraction& ui)
{
    const size_t antes = ui.shown().size();
    gravarPeloAtalho([&] { return ui.shown().size() > antes; });
}

} // namespace tavrin::test
