/*
 * Checks the chain that brings a year database's schema up to kVersaoAtualSchema, with no database
 * engine involved. A Banco supplies the callbacks through which the chain reads the version and
 * runs a step, and it records the step numbers asked for. The temporary folder holds the update
 * scripts the chain looks for, and the scripted interaction collects what the operator would be
 * shown. Each test picks a starting version, a year and a set of files, possibly none, runs the
 * chain, and then compares the steps, the final version or the messages.
 */
#include "shell/CadeiaVersao.h"

#include "ScriptedInteraction.h"
#include "TempProgramFolder.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace tavrin;

namespace {

// A year database stand-in: every step writes its version.
struct Banco {
    int versao = 0;
    std::vector<int> passos;
    // Target of the step that reports failure; -1 is no step number, so by default nothing fails.
    int falharEm = -1;
    // The callbacks capture this, so the Banco must outlive the returned environment and must not
    // be moved or copied in its place.
    AmbienteVersao ambiente(const QString& ano, const QString& pasta)
    {
        AmbienteVersao a;
        a.lerVersao = [this] { return versao; };
        a.executarPasso = [this, ano](int alvo) {
            // Recorded before the failure check, so a failed step still appears in passos while
            // versao keeps its earlier value.
            passos.push_back(alvo);
            if (alvo == falharEm)
                return false;
            // One call covers two versions: asked for 1, it records 1 and 2 and leaves versao at
            // 2, so the chain must go on from 2 and not ask for 2 itself.
            if (alvo == 1) {
                versao = 1;
                passos.push_back(2);
                versao = 2;
                return true;
            }
            // For other years the step succeeds with versao unchanged: from 15 it stays 15 until
            // step 18 writes 18. A chain that relied only on the version read back would ask for
            // 17 again.
            if (alvo == 17 && ano != u"2019")
                return true; // writes 17 only for 2019
            versao = alvo;
            return true;
        };
        a.anoExercicio = ano;
        a.pastaScripts = pasta;
        a.siteFabricante = "https://exemplo.invalid";
        return a;
    }
};

void criarScripts(const test::TempProgramFolder& p)
{
    for (const char* f : {"TBReceita_STNTCE_2018.sql",
                          "TBCONTABIL_PCASP_2018.sql",
                          "TBRECEITA_STN_2019.sql",
                          "TBFONTE_2019.sql",
                          "TBSUBELEMENTO_STN_2019.sql",
                          "TBTEMPLATE_MSC.sql",
                          "TBTEMPLATE_MSC_2019.sql",
                          "TBCONTABIL_PCASP_2019.sql",
                          "tbLDO77.sql",
                          "TBTEMPLATE_MSC_2020.sql",
                          "TBCONTABIL_PCASP_2020.sql",
                          "TBSUBELEMENTO_STN_2020.sql",
                          "TBTEMPLATE_MSC_2020_v2.sql",
                          "TBLDO_Metas_Anuais_2021.sql",
                          "TBRECEITA_STN_2021.sql",
                          "TBTEMPLATE_MSC_2021.sql",
                          "TBSUBELEMENTO_STN_2021.sql",
                          "TBCONTABIL_PCASP_2021.sql",
                          "TBFonte_2022.sql",
                          "TBReceita_2022.sql",
                          "TBReceita_Niveis_V2.sql",
                          "TBEVENTO_CONTABIL_PADRAO.sql",
                          "TBGRUPOPCASP.sql",
                          "TBTIPO_NF.sql",
                          "TBSUBELEMENTO.sql"})
        p.write(f, "");
}

} // namespace

// The folder is left empty, so this also shows that a current database needs no script.
TEST(CadeiaVersao, CurrentDatabaseRunsNothing)
{
    test::ScriptedInteraction ui;
    test::TempProgramFolder pasta;
    Banco b;
    b.versao = kVersaoAtualSchema;
    EXPECT_TRUE(ExecutarCadeiaVersao(b.ambiente("2021", pasta.path())));
    EXPECT_TRUE(b.passos.empty());
    EXPECT_TRUE(ui.shown().empty());
}

TEST(CadeiaVersao, FromZeroReachesTheCurrentVersionInOneRun)
{
    test::ScriptedInteraction ui;
    test::TempProgramFolder pasta;
    criarScripts(pasta);
    Banco b;
    int esperas = 0;
    AmbienteVersao a = b.ambiente("2019", pasta.path());
    // Counts only the calls that turn the wait on; the matching calls with false add nothing.
    a.espera = [&](bool on) { esperas += on ? 1 : 0; };
    EXPECT_TRUE(ExecutarCadeiaVersao(a));
    EXPECT_EQ(b.versao, kVersaoAtualSchema);
    EXPECT_EQ(b.passos.front(), 1);
    EXPECT_EQ(esperas, 2); // steps to 1 and to 60
    ASSERT_FALSE(ui.messages().isEmpty());
    EXPECT_TRUE(ui.messages().front().startsWith(
        "O Sistema irá atualizar as tabelas de RECEITA_STN e do Plano de Contas PCASP. \r"
        "Isso poderá levar alguns minutos, pois nesta tabela possui um total de 10.315 registros. \r"));
    EXPECT_TRUE(
        ui.messages().contains(u"O Sistema irá atualizar a tabela da Matriz de Saldos Contábeis e o PCASP 2019. \r"
                               "Isso poderá levar alguns minutos... \rPor favor aguarde..."));
}

// A 2022 database at 0 is the next exercise's copy of a current 2021: its
// control is written at once, no step runs and no script is needed.
TEST(CadeiaVersao, Year2022AtZeroTakesTheCurrentVersionWithoutSteps)
{
    test::ScriptedInteraction ui;
    test::TempProgramFolder pasta;
    Banco b;
    std::vector<int> gravadas;
    AmbienteVersao a = b.ambiente("2022", pasta.path());
    // ambiente() leaves gravarVersao unset, so this test supplies it and can tell a direct write
    // of the version from a step.
    a.gravarVersao = [&](int v) {
        gravadas.push_back(v);
        b.versao = v;
        return true;
    };
    EXPECT_TRUE(ExecutarCadeiaVersao(a));
    EXPECT_EQ(gravadas, std::vector<int>{kVersaoAtualSchema});
    EXPECT_TRUE(b.passos.empty());
    EXPECT_TRUE(ui.shown().empty());
}

// The folder lacks the 2018 and 2019 scripts. If the chain required the 2019 ones for these years,
// it would stop with a missing-file message instead of returning true.
TEST(CadeiaVersao, Version15OfOtherYearsSkipsThe2019Reload)
{
    for (const char* ano : {"2018", "2020", "2021"}) {
        test::ScriptedInteraction ui;
        test::TempProgramFolder pasta;
        pasta.write("tbLDO77.sql", "");
        for (const char* f : {"TBTEMPLATE_MSC_2020.sql", "TBCONTABIL_PCASP_2020.sql", "TBSUBELEMENTO_STN_2020.sql",
                              "TBTEMPLATE_MSC_2020_v2.sql", "TBLDO_Metas_Anuais_2021.sql", "TBRECEITA_STN_2021.sql",
                              "TBTEMPLATE_MSC_2021.sql", "TBSUBELEMENTO_STN_2021.sql", "TBCONTABIL_PCASP_2021.sql",
                              "TBFonte_2022.sql", "TBReceita_2022.sql", "TBReceita_Niveis_V2.sql",
                              "TBEVENTO_CONTABIL_PADRAO.sql", "TBGRUPOPCASP.sql", "TBTIPO_NF.sql", "TBSUBELEMENTO.sql"})
            pasta.write(f, "");
        Banco b;
        b.versao = 15;
        EXPECT_TRUE(ExecutarCadeiaVersao(b.ambiente(ano, pasta.path()))) << ano;
        EXPECT_EQ(b.versao, kVersaoAtualSchema) << ano;
        // From 15 the first step is 17, so 16 is left out, and 17 is followed by 18 although it
        // wrote no version.
        EXPECT_EQ(std::vector<int>(b.passos.begin(), b.passos.begin() + 3), (std::vector<int>{17, 18, 19})) << ano;
    }
}

// From 44 the chain runs 45 and onwards. Step 61 is attempted and fails, so it is the last one
// recorded, while the version stays at 60, the last step that succeeded.
TEST(CadeiaVersao, Version44GoesTo45AndFailuresStopTheChain)
{
    test::ScriptedInteraction ui;
    test::TempProgramFolder pasta;
    criarScripts(pasta);
    Banco b;
    b.versao = 44;
    b.falharEm = 61;
    EXPECT_FALSE(ExecutarCadeiaVersao(b.ambiente("2021", pasta.path())));
    EXPECT_EQ(b.passos.front(), 45);
    EXPECT_EQ(b.passos.back(), 61);
    EXPECT_EQ(b.versao, 60);
}

// With an empty folder at version 67 the chain refuses before running any step and shows a single
// error.
TEST(CadeiaVersao, MissingScriptStopsWithTheTwoLineMessage)
{
    test::ScriptedInteraction ui;
    test::TempProgramFolder pasta;
    Banco b;
    b.versao = 67;
    EXPECT_FALSE(ExecutarCadeiaVersao(b.ambiente("2021", pasta.path())));
    EXPECT_TRUE(b.passos.empty());
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_EQ(ui.messages().front(), "Para acessar esta versão são necessários alguns arquivos de atualização, os "
                                     "quais não foram localizados neste computador.\r"
                                     "Por favor baixe esta versão novamento no site: https://exemplo.invalid");
    EXPECT_EQ(ui.shown().front().icon, MsgIcon::Error);
}

TEST(CadeiaVersao, TheSubElementScriptOfStep11IsCheckedBeforeTheStep)
{
    test::ScriptedInteraction ui;
    test::TempProgramFolder pasta;
    criarScripts(pasta);
    // The name is appended directly to path(), which therefore has to end in a separator.
    QFile::remove(pasta.path() + "TBSUBELEMENTO_STN_2019.sql");
    Banco b;
    b.versao = 10;
    EXPECT_FALSE(ExecutarCadeiaVersao(b.ambiente("2018", pasta.path())));
    EXPECT_TRUE(b.passos.empty());
    EXPECT_EQ(b.versao, 10);
    ASSERT_EQ(ui.shown().size(), 1u);
    EXPECT_EQ(ui.shown().front().icon, MsgIcon::Error);
}
