// F2's calculator: the first installed of the list, started detached and
// without a shell, or a message naming what to install.
#include "kit/Calculadora.h"

#include "CalculadoraFalsa.h"

#include <gtest/gtest.h>

using namespace tavrin;

TEST(Calculadora, TheFirstInstalledOfTheListStartsAndNoneIsNamed)
{
    const struct {
        QStringList instaladas;
        const char* escolhida;
    } casos[] = {
        {{}, nullptr},
        {{"xcalc"}, "xcalc"},
        {{"xcalc", "kcalc", "mate-calc"}, "kcalc"},
        {{"galculator", "gnome-calculator"}, "gnome-calculator"},
    };
    for (const auto& c : casos) {
        test::CalculadoraFalsa calculadoras(c.instaladas);
        const QString escolhida = c.escolhida ? calculadoras.caminho(QString::fromLatin1(c.escolhida)) : QString();
        EXPECT_EQ(programaCalculadora(), escolhida) << c.instaladas.join(u',').toStdString();
        QString iniciado;
        const QString recusa = iniciarCalculadora([&](const QString& p) {
            iniciado = p;
            return true;
        });
        EXPECT_EQ(iniciado, escolhida);
        EXPECT_EQ(recusa, c.escolhida ? QString()
                                      : QStringLiteral("Nenhuma calculadora está instalada nesta máquina.\rInstale "
                                                       "uma destas: gnome-calculator, kcalc, galculator, mate-calc "
                                                       "ou xcalc."));
    }
}

// The program really runs, with no argument, from a folder whose name a
// shell would split; a start that fails says so.
TEST(Calculadora, StartsDetachedWithoutAShell)
{
    test::CalculadoraFalsa calculadoras({"mate-calc"});
    EXPECT_EQ(iniciarCalculadora(), QString());
    EXPECT_EQ(calculadoras.iniciada("mate-calc"), QStringLiteral("0"));
    EXPECT_EQ(iniciarCalculadora([](const QString&) { return false; }),
              QStringLiteral("Não foi possível iniciar a calculadora ") + calculadoras.caminho("mate-calc") + u'.');
}
