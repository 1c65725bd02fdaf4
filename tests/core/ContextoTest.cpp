/*
 * Checks the start values of the program-wide context, the joining of backslash paths to a folder,
 * the reading of the small configuration files and the version constant. The context is reached
 * through ctx(), so the first test calls iniciar() before it reads any start value.
 * TempProgramFolder supplies the program folder wherever a test writes files or compares paths.
 */
#include "core/ConfigFiles.h"
#include "core/Contexto.h"
#include "core/Versao.h"

#include "TempProgramFolder.h"

#include <gtest/gtest.h>

using namespace tavrin;

TEST(Contexto, StartValuesAndProgramPaths)
{
    ctx().iniciar();
    EXPECT_EQ(ctx().VersaoSistema, "7.02.043");
    EXPECT_EQ(ctx().VersaoReceita, "2");
    EXPECT_EQ(ctx().NumeroCopias, 3);
    EXPECT_EQ(ctx().TipoContasRelatorio, "Contabil");
    EXPECT_TRUE(ctx().NotaRodape.contains("V7.02.043"));
    EXPECT_FALSE(ctx().LoginConfirmado);
    EXPECT_TRUE(ctx().PastaPrograma.endsWith('/'));

    test::TempProgramFolder pasta;
    EXPECT_EQ(ctx().caminhoPrograma("Config\\TS.ini"), pasta.path() + "Config/TS.ini");
    // The leading backslash must not double the separator, and the trailing one must survive as a
    // slash.
    EXPECT_EQ(juntarCaminho("/x/y", "\\Sagres\\Captura2021\\"), "/x/y/Sagres/Captura2021/");
}

TEST(Contexto, ConfigFilesReadTheirLastLine)
{
    test::TempProgramFolder pasta;
    EXPECT_FALSE(lerUltimaLinha(pasta.file("Config\\ipServidor.ini")).has_value());
    // The newline at the end does not count as an empty last line: the answer is "localhost".
    pasta.write("Config\\ipServidor.ini", "antigo\nlocalhost\n");
    EXPECT_EQ(*lerUltimaLinha(pasta.file("Config\\ipServidor.ini")), "localhost");
    pasta.write("Config\\TS.ini", "True\nFALSE\n");
    EXPECT_EQ(*lerPrimeiraLinha(pasta.file("Config\\TS.ini")), "True");
    // No tavrin.ini has been written yet, so the default comes back. The read after the write must
    // see the new file, so the first answer cannot be kept.
    EXPECT_EQ(configuracao("Versao/Url", "padrao"), "padrao");
    pasta.write("Config\\tavrin.ini", "[Versao]\nUrl=http://127.0.0.1/v.txt\n");
    EXPECT_EQ(configuracao("Versao/Url"), "http://127.0.0.1/v.txt");
}

TEST(Contexto, VersionComesFromTheProjectVersion)
{
    // The build writes the constant from project(VERSION ...): 7.2.43 -> "7.02.043".
    const QStringList partes = QStringLiteral(TAVRIN_PROJECT_VERSION).split('.');
    ASSERT_EQ(partes.size(), 3);
    const QString esperado =
        partes[0] + '.' + partes[1].rightJustified(2, '0') + '.' + partes[2].rightJustified(3, '0');
    EXPECT_EQ(kVersaoSistema, esperado);
    EXPECT_EQ(kVersaoSistema.size(), 8); // the size the published version file is compared at
}
