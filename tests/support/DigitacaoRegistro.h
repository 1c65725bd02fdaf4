#pragma once
// Typing into a registry window as an operator does: a value typed into one
// input and the input left with Tab (its exit hook runs), then another input
// clicked and typed into. The cursor must stay where the operator sends it.
#include "registries/forms/RegistryForm.h"

#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace tavrin::test {

// Shows the window as the active one, so that clicks and Tab move the cursor.
inline void mostrarAtiva(RegistryForm& f)
{
    f.show();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
}

// Puts the cursor in `nome` as Tab does, types `texto` over what it holds
// and leaves with Tab;
// `aceito`: the value is accepted, so the cursor moves on.
inline void digitarESair(RegistryForm& f, const QString& nome, const QString& texto, bool aceito = true)
{
    QWidget* w = f.entrada(nome);
    ASSERT_NE(w, nullptr) << nome.toStdString();
    w->setFocus(Qt::TabFocusReason);
    QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier); // what the input holds is typed over
    QTest::keyClicks(w, texto);
    QTest::keyClick(w, Qt::Key_Tab);
    EXPECT_NE(w->hasFocus(), aceito) << nome.toStdString() << (aceito ? " kept the cursor" : " let the cursor go");
}

// Clicks `nome` (a line edit or a memo) and types `texto` over what it holds.
inline void clicarEDigitar(RegistryForm& f, const QString& nome, const QString& texto)
{
    QWidget* w = f.entrada(nome);
    ASSERT_NE(w, nullptr) << nome.toStdString();
    auto* memo = qobject_cast<QPlainTextEdit*>(w);
    QTest::mouseClick(memo ? memo->viewport() : w, Qt::LeftButton);
    ASSERT_TRUE(w->hasFocus()) << nome.toStdString() << " did not take the click";
    QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(w, texto);
    EXPECT_TRUE(w->hasFocus()) << nome.toStdString() << " lost the cursor while typed into";
}

} // namespace tavrin::test
