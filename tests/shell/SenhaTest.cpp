/*
 * Checks that hashing one password twice gives different texts, and that verification accepts the
 * right password and refuses a wrong one or an empty hash.
 */
#include "shell/Senha.h"

#include <gtest/gtest.h>

using namespace tavrin;

TEST(Senha, HashIsSaltedAndVerifies)
{
    const QString h1 = GerarHashSenha("segredo1");
    const QString h2 = GerarHashSenha("segredo1");
    EXPECT_NE(h1, h2);
    EXPECT_FALSE(h1.contains("segredo1"));
    EXPECT_TRUE(ConferirHashSenha(h1, "segredo1"));
    EXPECT_FALSE(ConferirHashSenha(h1, "segredo2"));
    EXPECT_FALSE(ConferirHashSenha("", "segredo1"));
}
