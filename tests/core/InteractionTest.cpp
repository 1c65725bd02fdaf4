#include "core/Interaction.h"

#include "ScriptedInteraction.h"

#include <gtest/gtest.h>

using namespace tavrin;

TEST(Interaction, ScriptedRecordsTextsAndAnswersInOrder)
{
    test::ScriptedInteraction s;
    s.yes().type("2021").cancel().choose(2);
    ui().warning("Banco de dados não localizado!", "Aviso");
    EXPECT_TRUE(ui().question("TAVRIN", "Deseja Sair do Sistema?"));
    EXPECT_EQ(ui().inputBox("Ano", "Informe o ano:", "2020"), "2021");
    EXPECT_EQ(ui().inputBox("Ano", "Informe o ano:", "2020"), "2020"); // cancelled: the initial text
    EXPECT_EQ(ui().pick("Grupo", "Escolha:", {"a", "b", "c"}, 0), 2);
    ASSERT_EQ(s.shown().size(), 5u);
    EXPECT_EQ(s.shown()[0].caption, "Aviso");
    EXPECT_EQ(s.shown()[0].icon, MsgIcon::Warning);
    EXPECT_EQ(s.messages(), QStringList{"Banco de dados não localizado!"});
    EXPECT_EQ(s.questions(), QStringList{"Deseja Sair do Sistema?"});
    EXPECT_EQ(s.pending(), 0u);
    EXPECT_THROW(ui().question("x", "unscripted"), std::runtime_error);
}

TEST(Interaction, SNBoxRepeatsUntilValid)
{
    test::ScriptedInteraction s;
    s.type("x").type("").type("s");
    EXPECT_TRUE(ui().confirmSN("TAVRIN", "Deseja Atualizar os Lançamento Contábeis?"));
    EXPECT_EQ(s.prompts().size(), 3);
    s.clear();
    s.cancel(); // a cancelled box answers its initial "N"
    EXPECT_FALSE(ui().confirmSN("TAVRIN", "Confirma?"));
    s.clear();
    s.type(" n ");
    EXPECT_FALSE(ui().confirmSN("TAVRIN", "Confirma?"));
    s.clear();
    s.type("7").cancel().type("3"); // digits 1-3: a cancel keeps "7" and comes back
    const QString a =
        ui().inputUntil("TAVRIN", "Opção:", "1", [](const QString& t) { return t == "1" || t == "2" || t == "3"; });
    EXPECT_EQ(a, "3");
    EXPECT_EQ(s.prompts().size(), 3);
}

// An answer other than S or N comes back as "N", never as the text refused,
// and a box cancelled after one leaves "N" rather than asking again; so
// does a box whose initial text is "S".
TEST(Interaction, SNBoxShowsNAgainAfterAnInvalidAnswerAndCancelLeavesN)
{
    test::ScriptedInteraction s;
    s.type("SIM").type("x").type("S");
    EXPECT_TRUE(ui().confirmSN("TAVRIN", "Deseja Atualizar os Lançamento Contábeis?", "N"));
    ASSERT_EQ(s.shown().size(), 3u);
    for (const auto& caixa : s.shown())
        EXPECT_EQ(caixa.start, "N");
    for (const QString& inicial : {QStringLiteral("N"), QStringLiteral("S")}) {
        s.clear();
        s.type("talvez").cancel();
        EXPECT_FALSE(ui().confirmSN("TAVRIN", "Deseja Atualizar os Lançamento Contábeis?", inicial))
            << inicial.toStdString();
        EXPECT_EQ(s.prompts().size(), 2) << inicial.toStdString();
        EXPECT_EQ(s.pending(), 0u);
    }
}

TEST(Interaction, CarriageReturnsBecomeLineBreaks)
{
    EXPECT_EQ(withLineBreaks("Informe o ANO que deseja abrir: \rExemplo: 2021"),
              "Informe o ANO que deseja abrir: \nExemplo: 2021");
    EXPECT_EQ(withLineBreaks("a\r\rb\r\nc\nd"), "a\n\nb\nc\nd");
}
