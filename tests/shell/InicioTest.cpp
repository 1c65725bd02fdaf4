/*
 * Checks three start-up functions: reading the terminal-service switch from Config\TS.ini,
 * deciding which access levels may change the competência, and building the command bar's caption.
 * The file cases run in a temporary program folder, while the caption reads the shared ctx(), so
 * that test clears the year it set.
 */
#include "core/Contexto.h"
#include "shell/Inicio.h"

#include "TempProgramFolder.h"

#include <gtest/gtest.h>

using namespace tavrin;

TEST(Inicio, TerminalServiceFollowsTheFirstLineOfTsIni)
{
    test::TempProgramFolder pasta;
    EXPECT_FALSE(LerTerminalService()); // no file: normal mode
    const struct {
        const char* conteudo;
        bool ts;
    } casos[] = {
        {"TRUE", true},
        {"true", true},
        {"True\r\nFALSE\r\n", true},
        {"", false},
        {"FALSE", false},
        {"S", false},
        {"FALSE\r\nTRUE", false},
        // Compared as it stands: blanks make it another word.
        {" TRUE", false},
        {"TRUE ", false},
    };
    for (const auto& c : casos) {
        // Each pass overwrites the same file, so the answer must be read anew: the missing file
        // gave false, and TRUE must now give true.
        pasta.write("Config\\TS.ini", c.conteudo);
        EXPECT_EQ(LerTerminalService(), c.ts) << c.conteudo;
    }
}

TEST(Inicio, CompetenciaChangeOnlyForItsLevels)
{
    for (int nivel = 0; nivel <= 8; ++nivel)
        EXPECT_EQ(PodeMudarCompetencia(nivel), nivel == 1 || nivel == 2 || nivel == 3 || nivel == 5 || nivel == 7)
            << nivel;
}

TEST(Inicio, CommandBarCaptionCarriesTheVersion)
{
    ctx().iniciar();
    ctx().AnoExercicio.clear();
    EXPECT_EQ(CaptionBarraPrincipal(), "KVEL2021 - Dazorez uz Avadararodizo Derorav (V7.02.043)");
    // The exercise of the session, after the login or "Mudar Exercício".
    ctx().AnoExercicio = "2022";
    EXPECT_EQ(CaptionBarraPrincipal(), "KVEL2022 - Dazorez uz Avadararodizo Derorav (V7.02.043)");
    ctx().AnoExercicio.clear();
}
