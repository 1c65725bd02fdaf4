// The MSC through the windows, offscreen: the execution screen's
// "Arquivos Externos" page writes the file with the registered writers.
#include "MscTeste.h"

#include "accounting/msc/ArquivoMSC.h"
#include "accounting/msc/RegistroMSC.h"
#include "accounting/msc/TemplateMSC.h"
#include "core/ArquivoTexto.h"
#include "core/Contexto.h"
#include "db/Database.h"
#include "execution/ArquivosExternos.h"
#include "execution/forms/TTelaExecucao.h"

#include "ScriptedInteraction.h"

#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <QDir>
#include <QFileInfo>

namespace tavrin::test {

namespace {

using JanelaMsc = MscTeste;

TEST_F(JanelaMsc, ExecutionScreenWritesTheMonthsMsc)
{
    ctx().NivelAcesso = 1;
    ctx().ModoTelaExecucao = 8;
    ctx().CaminhoGeracao = saida.path();
    const QString f = arquivo("SiconfiMSC_032021.csv");
    const auto gerar = [] {
        TTelaExecucao tela;
        tela.show();
        QRadioButton* item = tela.item(AbaExecucao::ArquivosExternos, QStringLiteral("MSC SICONFI - .CSV"));
        ASSERT_TRUE(item);
        item->setChecked(true);
        QTest::mouseClick(tela.botaoOk(AbaExecucao::ArquivosExternos), Qt::LeftButton);
    };

    // No line of the listed powers: no file, and no success.
    ScriptedInteraction ui;
    ui.type("N");
    gerar();
    EXPECT_EQ(ui.messages(), (QStringList{kMsgMscAgregada, kMsgMscSemMovimento.arg("03/2021")}));
    EXPECT_FALSE(QFileInfo::exists(f));

    diarioExemplo();
    ui.clear();
    ui.type("N");
    gerar();
    EXPECT_EQ(ui.messages(), (QStringList{kMsgMscAgregada, kMsgMscConcluida}));
    EXPECT_EQ(verificarArquivoMSC(f), QStringList{});
    EXPECT_GT(linhasArquivo(f).size(), 10);
    ctx().CaminhoGeracao.clear();
}

// A year after the last MSC template the system carries: a 2022 year opens
// with the oldest template (under 2018) and none of its own. Its MSC says
// that the year's layout is not among the templates, before any question,
// folder or rebuild, and writes nothing (before, the accounts were read
// against no layout and the run ended in a count of complementary items);
// the writer itself refuses the same way.
TEST(MscSemLeiaute, A2022YearsMscSaysItsLayoutIsNotAmongTheTemplatesAndWritesNothing)
{
    TempProgramFolder pasta;
    QTemporaryDir saida;
    db::Database banco;
    abrirCopiaBancoComReferencia(banco, pasta.path() + QStringLiteral("msc2022.fdb"), 2022);
    ASSERT_GT(banco.value("select count(*) from TBTEMPLATE_MSC").asInteger(), 0);
    ASSERT_EQ(banco.value("select count(*) from TBTEMPLATE_MSC where ANO = '2022'").asInteger(), 0);
    banco.execute("insert into TBEMPRESA (CNPJ, RAZSOC, UND_GESTORA, CODMUNICIPIO) "
                  "values ('11222333000181', 'PREFEITURA', '201001', '2507507')");
    // A bank line of March with every item the journal fills.
    banco.execute(
        "insert into TBLANCONTABIL (NUMERO, CONTABIL, DATA, TIPO, TPMOVIMENTO, HISTORICO, DC, VALOR, EXTRA, MMAA, "
        "UND_GESTORA, MSC_PO, MSC_FP, MSC_DC, MSC_FR, MSC_CF, MSC_NR, MSC_ND, MSC_FS, MSC_AI, MSC_CO) values (1, "
        "'111111900', '2022-03-10', 1, 2, 'TESTE', 1, 100, '2', '032022', '201001', '10131', '1', '1', '15000000', "
        "'1001', '11125001', '33903900', '04122', '2022', '1001')");
    ctx().CompetenciaAtual = QStringLiteral("032022");
    ctx().AnoExercicio = QStringLiteral("2022");
    ctx().TerminalService = false;
    registrarArquivosMSC(banco);
    const QString motivo = kMsgLeiauteMscAusente.arg(2022);
    EXPECT_TRUE(motivo.contains(QStringLiteral("O leiaute da MSC de 2022 não está entre os modelos")));

    ScriptedInteraction ui;
    ui.type("N"); // were the rebuild asked, it is not wanted
    ArquivosExternos externos(banco, ContextoRotinas::atual(), saida.path());
    EXPECT_FALSE(externos.gerarMscCsv());
    EXPECT_EQ(ui.messages(), QStringList{kMsgErroMsc + u'\r' + motivo});
    EXPECT_TRUE(ui.questions().isEmpty());
    EXPECT_TRUE(QDir(saida.path()).isEmpty());

    const QString arquivo = saida.path() + QStringLiteral("/SiconfiMSC_032022.csv");
    try {
        gerarMscCsv(banco, arquivo, {QStringLiteral("10131")}, TipoMSC::Mensal, Competencia(3, 2022));
        ADD_FAILURE() << "a MSC of 2022 was written";
    } catch (const FalhaArquivo& f) {
        EXPECT_EQ(f.motivo(), motivo);
    }
    EXPECT_FALSE(QFileInfo::exists(arquivo));
    escritoresContabeis() = {};
    ctx().CompetenciaAtual = QStringLiteral("032021");
    ctx().AnoExercicio = QStringLiteral("2021");
}

// A year's database holds its own year's template alone: the MSC of another
// year the system carries a template for is refused saying that this
// database lacks it and where it is made, not that the system lacks it.
TEST(MscSemLeiaute, AnotherCarriedYearsMscSaysTheDatabaseLacksItsLayout)
{
    TempProgramFolder pasta;
    db::Database banco;
    abrirCopiaBancoComReferencia(banco, pasta.path() + QStringLiteral("msc2020.fdb"), 2020);
    ASSERT_EQ(banco.value("select count(*) from TBTEMPLATE_MSC where ANO = '2021'").asInteger(), 0);
    EXPECT_EQ(motivoSemLeiauteMSC(banco, 2020), QString());
    const struct {
        int ano;
        QString motivo;
    } casos[] = {
        {2017, kMsgLeiauteMscAusente.arg(2017)},
        {2018, kMsgLeiauteMscDeOutroExercicio.arg(2018)},
        {2021, kMsgLeiauteMscDeOutroExercicio.arg(2021)},
        {2022, kMsgLeiauteMscAusente.arg(2022)},
    };
    for (const auto& c : casos)
        EXPECT_EQ(motivoSemLeiauteMSC(banco, c.ano), c.motivo) << c.ano;
    EXPECT_TRUE(kMsgLeiauteMscDeOutroExercicio.arg(2021).contains(u"Este banco não tem o leiaute"));
}

} // namespace

} // namespace tavrin::test
