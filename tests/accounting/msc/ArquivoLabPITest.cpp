// The LabPI file over hand-made commitments and liquidations: the line of
// the layout, the VPD account by element, sub-element and power, the
// creditor's document, the code page, and an empty month.
#include "MscTeste.h"

#include "accounting/msc/ArquivoLabPI.h"
#include "db/Database.h"
#include "execution/ArquivosExternos.h"
#include "registries/CadastroGrupoFolha.h"

#include "ScriptedInteraction.h"

#include <QFile>

namespace tavrin::test {

namespace {

// The body, programme, action and two creditors are written once for the suite, and the tests add
// their own commitments and liquidations on top.
class ArquivoLabPI : public MscTeste {
protected:
    static void SetUpTestSuite()
    {
        MscTeste::SetUpTestSuite();
        // The person's document is stored padded with zeros to fourteen digits, 00012345678901,
        // and the company's fills all fourteen, so the two creditors show how each kind is
        // printed. The statements are read as UTF-8 because the company's name has accents.
        for (const char* l : {
                 "insert into TBORGAO (CODIGO, DESCR, GRUPO_CONT, AUTARQUIA, PODER) "
                 "values ('02001', 'SECRETARIA DE ADMINISTRACAO', 1, 'N', '1')",
                 "insert into TBPROGRAMA (CODIGO, DESCR, TIPO) values ('0001', 'GESTAO ADMINISTRATIVA', 1)",
                 "insert into TBACAO (CODIGO, TIPO, DESCR) values ('2001', 'A', 'MANUTENCAO DA SECRETARIA')",
                 "insert into TBFORNEC (CODIGO, NOME, TIPOCREDOR, MMAA, DATACAD, CPFCNPJ, OPERADOR) "
                 "values (1, 'JOSE DA SILVA', '1', '012021', '2021-01-02', '00012345678901', '52998224725')",
                 "insert into TBFORNEC (CODIGO, NOME, TIPOCREDOR, MMAA, DATACAD, CPFCNPJ, OPERADOR) "
                 "values (2, 'JOÃO DAS MÃOS LTDA', '2', '012021', '2021-01-02', '11222333000181', '52998224725')",
             })
            banco().execute(QString::fromUtf8(l));
    }
    void TearDown() override
    {
        // Only one test adds this body, but the suite shares its tables. Left in place, it would
        // change the element-01 account for the tests that follow.
        banco().execute(QStringLiteral("delete from TBORGAO where CODIGO = '09001'"));
        MscTeste::TearDown();
    }

    // A commitment and its liquidation of 15/03/2021.
    static void liquidacao(int nemp, const QString& ndesp, const QString& subelemento, const QString& fornecedor,
                           const QString& valor, const QString& mmaa = QStringLiteral("032021"))
    {
        // The STN sub-element is the last two digits of the three-digit one: 007 is stored as 07,
        // which is the form the file prints.
        banco().execute(
            QStringLiteral(
                "insert into TBEMPENHO (NEMP, DATA, FORNECEDOR, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, "
                "FONTE, SUBELEMENTO, SUBELEMENTO_STN, TPCREDOR, TPSERVICO, TPEMPENHO, TPMETA, VALOR, VL_SDFICHA, OBRA, "
                "BENS, MMAA, DATACAD, ANOLOA, OPERADOR) values (:nemp, '2021-03-01', :fornecedor, '02001', '04', "
                "'122', '0001', '2001', :ndesp, '001', :sub, :substn, 1, 1, '1', '1', :valor, 0, 'N', 'N', :mmaa, "
                "'2021-03-01', '2021', '52998224725')"),
            {{"nemp", nemp},
             {"fornecedor", fornecedor},
             {"ndesp", ndesp},
             {"sub", subelemento},
             {"substn", subelemento.right(2)},
             {"valor", *Currency::parse(valor)},
             {"mmaa", mmaa}});
        // The liquidation takes the commitment's number as its own code, so a commitment can have
        // just one here. Its date is the 15th of the month in mmaa: 042021 gives 15/04/2021, while
        // the commitment stays dated 01/03/2021.
        banco().execute(
            QStringLiteral(
                "insert into TBLIQUIDACAO (CODIGO, EMPENHO, PARCELA, ANO, DATA, VALOR, ORGAO, MMAA, DATACAD, "
                "OPERADOR) values (:nemp, :nemp, 1, '2021', :data, :valor, '02001', :mmaa, '2021-03-15', "
                "'52998224725')"),
            {{"nemp", nemp},
             {"data", QDate(2021, mmaa.left(2).toInt(), 15)},
             {"valor", *Currency::parse(valor)},
             {"mmaa", mmaa}});
    }
};

TEST_F(ArquivoLabPI, LinesOfTheMonthsPersonnelLiquidations)
{
    // Six liquidations give four lines: 5000005 is left out by its element and 5000006 by its
    // month. The checks by index rely on the lines coming out in commitment number order.
    liquidacao(5000001, "3390300000", "007", "00012345678901", "150.00");
    liquidacao(5000002, "3390300000", "000", "11222333000181", "10.00");
    liquidacao(5000003, "3390300000", "017", "11222333000181", "20.00");
    liquidacao(5000004, "3190010000", "001", "11222333000181", "30.00");
    liquidacao(5000005, "3390390000", "001", "11222333000181", "40.00");           // element 39: not in the file
    liquidacao(5000006, "3390300000", "007", "11222333000181", "50.00", "042021"); // April
    const QString f = arquivo("LabPI_Contabil_032021.csv");
    gerarArquivoLabPI(banco(), f, Competencia(3, 2021));
    const QStringList linhas = linhasArquivo(f);
    ASSERT_EQ(linhas.size(), 4);
    // The full line fixes the layout: NDESP 3390300000 is split into 3;3;90;30 with the
    // sub-element after it, the person's document loses its three padding zeros, and the amount
    // has a decimal point. Counting from zero, field 23 is the name, 24 the document and 28 the
    // account.
    EXPECT_EQ(linhas[0], "01/03/2021;5000001;NE-Nota de empenho;99999999;SIE;99999999;SIE;Orçamento Fiscal;10;001;"
                         "02001;04;122;0001;GESTAO ADMINISTRATIVA;2001;MANUTENCAO DA SECRETARIA;3;3;90;30;07;99999999;"
                         "JOSE DA SILVA;12345678901;150.00;15/03/2021;15/03/2021;331110600;99999999");
    // A company's whole CNPJ; the name comes back from Windows-1252.
    EXPECT_EQ(linhas[1].split(u';').mid(23, 2), (QStringList{"JOÃO DAS MÃOS LTDA", "11222333000181"}));
    EXPECT_EQ(linhas[1].split(u';').value(28), "331119900");
    EXPECT_EQ(linhas[2].split(u';').value(28), "331111700");
    EXPECT_EQ(linhas[3].split(u';').value(28), "322210000");
    for (const QString& l : linhas)
        EXPECT_EQ(l.count(u';'), 29) << l.toStdString();
    QFile bytes(f);
    ASSERT_TRUE(bytes.open(QIODevice::ReadOnly));
    // The raw bytes are checked because reading the lines back already decodes them. In
    // Windows-1252 the letter Ã is the single byte C3; in UTF-8 another byte would stand before
    // the O and the match would fail.
    const QByteArray b = bytes.readAll();
    EXPECT_TRUE(b.contains(QByteArray("JO\xC3O DAS M\xC3OS")));
    EXPECT_TRUE(b.endsWith("331119900;99999999\r\n") || b.endsWith("322210000;99999999\r\n"));

    // A body of the pension regime changes the element-01 account.
    banco().execute(QStringLiteral("insert into TBORGAO (CODIGO, DESCR, GRUPO_CONT, AUTARQUIA, PODER) "
                                   "values ('09001', 'INSTITUTO', 9, 'S', '8')"));
    // The second run writes to the same path, and the fourth line now shows the new account, so
    // the earlier contents are replaced and not added to.
    gerarArquivoLabPI(banco(), f, Competencia(3, 2021));
    EXPECT_EQ(linhasArquivo(f).value(3).split(u';').value(28), "321119900");
}

TEST_F(ArquivoLabPI, VpdAccountByElement)
{
    // Elements 01, 03 and 05 appear with the regime flag off and on, since their account depends
    // on it: 01 goes from 322210000 to 321119900. Within elements 30 and 11 the sub-element
    // decides, as with 096 against 001. Element 39 gives an empty account, in line with its
    // absence from the file.
    const struct {
        const char *elemento, *sub;
        bool regime;
        const char* conta;
    } casos[] = {
        {"30", "001", false, "331110100"}, {"30", "016", false, "331111600"}, {"30", "017", false, "331111700"},
        {"30", "000", true, "331119900"},  {"11", "096", false, "311110101"}, {"11", "001", false, "311210101"},
        {"04", "001", false, "311210101"}, {"96", "001", true, "311210101"},  {"01", "001", false, "322210000"},
        {"01", "001", true, "321119900"},  {"03", "001", false, "322210000"}, {"03", "001", true, "322110100"},
        {"05", "001", false, "329210000"}, {"05", "001", true, "329111201"},  {"06", "001", true, "323210100"},
        {"39", "001", true, ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(contaVPDLabPI(c.elemento, c.sub, c.regime), QString::fromLatin1(c.conta))
            << c.elemento << "/" << c.sub << " " << c.regime;
}

TEST_F(ArquivoLabPI, EmptyMonthThroughTheOutsideFilesPage)
{
    // Created before the routine runs so that it can receive the closing message, which is
    // compared below as the only one shown.
    ScriptedInteraction ui;
    EXPECT_TRUE(ArquivosExternos(banco(), ContextoRotinas::atual(), saida.path()).gerarLabPI());
    EXPECT_EQ(ui.messages(), QStringList{kMsgLabPIConcluida});
    QFile f(arquivo("LabPI_Contabil_032021.csv"));
    ASSERT_TRUE(f.exists());
    // With no liquidations the run still succeeds and creates the file, which has no header line
    // and so is zero bytes long.
    EXPECT_EQ(f.size(), 0);
}

} // namespace

} // namespace tavrin::test
