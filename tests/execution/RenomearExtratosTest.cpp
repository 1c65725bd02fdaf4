// The SAGRES statements on the 2021 fixture: the capture unit code, the
// renaming of the 4- and 5-digit files, and the copy to the capture folder.
#include "MovimentosTeste.h"

#include "execution/RenomearExtratos.h"

#include "ScriptedInteraction.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace tavrin::test {

namespace {

// Before each test, one account is given a complete bank number and another an all-zero one, and
// four files go into a temporary folder. The tests then compare folder listings by name.
// GoogleTest builds a new fixture object for each test, so the temporary folders start empty.
class Extratos : public ExecucaoTeste {
protected:
    void SetUp() override
    {
        ExecucaoTeste::SetUp();
        ctx().CompetenciaAtual = QStringLiteral("032021");
        banco().execute(QStringLiteral("update or insert into TBPCONTAS (CODIGO, CODCONTA, DESCRICAO, ACEITALAN, "
                                       "EXTRAORC, NS, CA, TIPOCONTA, TRANSFERENCIA, DATACAD, RETENCAO, MMAA, "
                                       "TPESPECIAL, OPERADOR, COD_EXERCANT, GRUPO_CONTA) values (7, '1111', 'CONTA', "
                                       "'S', 0, 'D', 'A', '1', 0, '2021-01-01', 'N', '012021', 0, '52998224725', 0, 1) "
                                       "matching (CODIGO)"));
        // All three values reappear in the new file name: 1234, then 567890 after a 0, then 1,
        // followed by the period 032021.
        banco().execute(QStringLiteral("update TBPCONTAS set AGENCIA = '1234', CONTA = '567890', TIPO_CC = 1 where "
                                       "CODIGO = 7"));
        // Account 11's number is all zeros: it has no statement.
        banco().execute(QStringLiteral("update TBPCONTAS set AGENCIA = '1', CONTA = '000000000000' where CODIGO = 11"));
        // The names 0007 and 00007 both stand for account 7 and so compete for one new name. Each
        // file holds its own original name as content, which later shows which one was renamed.
        for (const char* nome : {"0007.pdf", "00007.pdf", "0011.pdf", "outro.txt"}) {
            QFile f(extratos.path() + "/" + nome);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(nome);
        }
    }
    QStringList arquivos(const QString& pasta) const { return QDir(pasta).entryList(QDir::Files, QDir::Name); }

    QTemporaryDir extratos;
    QTemporaryDir captura;
};

TEST_F(Extratos, CaptureUnitCode)
{
    // 301001 and A01001 fold into 201001, while the other three codes are expected back unchanged.
    const struct {
        const char* ug;
        const char* captura;
    } casos[] = {
        {"201001", "201001"}, {"301001", "201001"}, {"701001", "701001"}, {"A01001", "201001"}, {"299999", "299999"}};
    for (const auto& c : casos)
        EXPECT_EQ(unidadeCapturaSagres(c.ug), c.captura) << c.ug;
}

TEST_F(Extratos, FirstFileIsRenamedTheSecondSkippedThenCopied)
{
    // This unit tells the two codes apart: the file name keeps 301001, the folder uses 201001.
    ctx().UnidadeGestora = QStringLiteral("301001");
    const QString destino = captura.path() + "/201001/Extratos Bancários";
    ASSERT_TRUE(QDir().mkpath(destino));
    ScriptedInteraction ui;
    ui.yes();
    EXPECT_EQ(RenomearExtratos(banco(), ContextoRotinas::atual(), extratos.path(), captura.path() + "/"), 1);
    const QString novo = "extrato30100112340567890"
                         "1032021.pdf";
    EXPECT_EQ(arquivos(extratos.path()), (QStringList{"00007.pdf", "0011.pdf", novo, "outro.txt"}));
    QFile f(extratos.path() + "/" + novo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The content shows that 0007.pdf took the name, not 00007.pdf.
    EXPECT_EQ(f.readAll(), "0007.pdf");
    EXPECT_EQ(ui.questions(), QStringList{"Extratos Renomeados com Sucesso...\r\rCopiar os arquivos para a pasta:\r" +
                                          captura.path() + "/201001/Extratos Bancários ?"});
    EXPECT_EQ(ui.messages(), QStringList{kMsgArquivosCopiados});
    // The copy also takes the PDFs that kept their old names; only outro.txt stays behind.
    EXPECT_EQ(arquivos(destino), (QStringList{"00007.pdf", "0011.pdf", novo}));
}

TEST_F(Extratos, MissingCaptureFolderOrTerminalService)
{
    ctx().UnidadeGestora = QStringLiteral("701001");
    {
        ScriptedInteraction ui;
        ui.yes();
        // The renaming comes before the folder check, so the result is 1 even though nothing can
        // be copied.
        EXPECT_EQ(RenomearExtratos(banco(), ContextoRotinas::atual(), extratos.path(), captura.path()), 1);
        EXPECT_TRUE(ui.questions().first().endsWith(captura.path() + "/701001/Extratos Bancários ?"));
        EXPECT_EQ(ui.messages(), QStringList{kMsgDiretorioInexistente});
    }
    EXPECT_TRUE(arquivos(extratos.path())
                    .contains("extrato70100112340567890"
                              "1032021.pdf"));
    ctx().TerminalService = true;
    ScriptedInteraction ui;
    // The new name is already taken by the first run, so 00007.pdf stays and the count is 0. With
    // TerminalService on, the success message replaces the copy question.
    EXPECT_EQ(RenomearExtratos(banco(), ContextoRotinas::atual(), extratos.path(), captura.path()), 0);
    ctx().TerminalService = false;
    EXPECT_EQ(ui.messages(), QStringList{kMsgExtratosRenomeados});
    EXPECT_TRUE(ui.questions().isEmpty());
}

} // namespace

} // namespace tavrin::test
