/*
 * Checks that a second InstanciaUnica with the same key is refused and that its attempt raises
 * ativacaoSolicitada on the first.
 */
#include "shell/InstanciaUnica.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QUuid>
#include <gtest/gtest.h>

using namespace tavrin;

TEST(InstanciaUnica, SecondStartIsRefusedAndWakesTheFirst)
{
    int argc = 1;
    char arg0[] = "t";
    char* argv[] = {arg0};
    QCoreApplication app(argc, argv);
    // A random key keeps the test apart from other runs on the same machine.
    const QString chave = "tavrin-teste-" + QUuid::createUuid().toString(QUuid::Id128);
    InstanciaUnica primeira(chave);
    ASSERT_TRUE(primeira.tornarPrincipal());
    bool ativada = false;
    QObject::connect(&primeira, &InstanciaUnica::ativacaoSolicitada, [&] { ativada = true; });
    {
        InstanciaUnica segunda(chave);
        EXPECT_FALSE(segunda.tornarPrincipal());
    }
    QElapsedTimer t;
    t.start();
    // No event loop runs here, so pending events are processed by hand until the signal arrives.
    while (!ativada && t.elapsed() < 60000) // as soon as it comes; a loaded machine may take seconds
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_TRUE(ativada);
}
