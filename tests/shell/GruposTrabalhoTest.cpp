/*
 * Checks how a comma-separated list of group numbers is read, with malformed text refused whole,
 * and how organs become one line per group.
 */
#include "shell/GruposTrabalho.h"

#include <gtest/gtest.h>

using namespace tavrin;

TEST(GruposTrabalho, ListAndLines)
{
    EXPECT_EQ(*LerGruposTrabalho("2,3"), (QList<int>{2, 3}));
    EXPECT_EQ(*LerGruposTrabalho(" 2 , 3 "), (QList<int>{2, 3}));
    EXPECT_TRUE(LerGruposTrabalho("")->isEmpty());
    for (const char* bad : {"2,", "2;3", "1) or (1=1", "a", "2,,3"})
        EXPECT_FALSE(LerGruposTrabalho(bad).has_value()) << bad;

    const QList<OrgaoGrupo> orgaos = {
        {"01", "CAMARA", 0, "N", "N", "", "1"},      {"02", "GABINETE", 0, "N", "N", "", "1"},
        {"10", "FUNDO SAUDE", 2, "N", "N", "", "2"}, {"11", "FMS AUX", 2, "N", "N", "", "2"},
        {"20", "IPM", 3, "N", "N", "", "3"},         {"21", "OUTRO ZERO", 0, "N", "N", "", "1"}};
    // Six organs give three lines: group 0 takes the name passed in, the others that of their
    // first organ, so FMS AUX adds none.
    EXPECT_EQ(LinhasGruposTrabalho(orgaos, "SOUSA"),
              (QList<LinhaGrupo>{{"0 - SOUSA", 0}, {"2 - FUNDO SAUDE", 2}, {"3 - IPM", 3}}));
}
