/*
 * Checks how a typed month and year become a competência of the open exercise, through the
 * validation that explains a refusal, the compact MMAAAA parser that only returns empty, and the
 * padding of a one-digit month.
 */
#include "shell/RegrasCompetencia.h"

#include <gtest/gtest.h>

using namespace tavrin;

TEST(RegrasCompetencia, TypedCompetenciaIsChecked)
{
    struct Caso {
        const char* mm;
        const char* aaaa;
        QString erro;
    };
    // Length is not the only format check: "20a1" gives the format message, while "ab" gives the
    // month one.
    const Caso casos[] = {
        {"02", "2021", {}},
        {"2", "2021", kMsgCompetenciaFormato},
        {"02", "21", kMsgCompetenciaFormato},
        {"ab", "2021", kMsgCompetenciaMes},
        {"02", "20a1", kMsgCompetenciaFormato},
        {"13", "2021", kMsgCompetenciaMes},
        {"00", "2021", kMsgCompetenciaMes},
        {"05", "2020", kMsgCompetenciaAno.arg(2021)},
    };
    for (const Caso& c : casos) {
        const CompetenciaDigitada d = ValidarCompetencia(c.mm, c.aaaa, 2021);
        EXPECT_EQ(d.erro, c.erro) << c.mm << "/" << c.aaaa;
        EXPECT_EQ(d.competencia.has_value(), c.erro.isEmpty());
    }
    EXPECT_EQ(CompetenciaDoAno("052021", 2021), Competencia(5, 2021));
    // Month 13, another year, and five digits.
    for (const char* t : {"132021", "052020", "52021"})
        EXPECT_FALSE(CompetenciaDoAno(t, 2021).has_value()) << t;
    EXPECT_EQ(CompletarMes("1"), "01");
    EXPECT_EQ(CompletarMes("11"), "11");
}
