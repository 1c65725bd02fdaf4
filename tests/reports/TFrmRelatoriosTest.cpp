// The report launcher window, offscreen, on the small 2021 year.
#include "BancoTeste.h"

#include "execution/forms/TTelaExecucao.h"
#include "kit/forms/GrupoRadio.h"
#include "reports/execucao/RelatoriosExecucao.h"
#include "reports/forms/TFrmRelatorios.h"
#include "shell/forms/TFrmPrincipal.h"

#include "PdfTools.h"
#include "ScriptedInteraction.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <stdexcept>

namespace tavrin::test {

namespace {

// Drives the report launcher window through its named child controls and checks what comes out:
// the shared context, the filter, the dialogs shown, the files written and the destination a
// report is sent to. Before each test the fixture puts the context on December 2021 with no work
// groups and no generation folder, and a test that needs other values sets them before building
// its window. Dialogs are answered from a script queued ahead of the click that opens them.
class JanelaRelatorios : public BancoAnoTeste {
protected:
    void SetUp() override
    {
        BancoAnoTeste::SetUp();
        ctx().CompetenciaAtual = QStringLiteral("122021");
        // Tests below fill these two fields, so emptying them here gives each test the same start
        // whatever ran before it.
        ctx().GruposTrabalhoOperador.clear();
        ctx().CaminhoGeracao.clear();
        registrarRelatoriosExecucaoUmaVez();
    }
    static void registrarRelatoriosExecucaoUmaVez()
    {
        // A local static is initialised once per process, so the first SetUp registers the reports
        // and later ones skip the lambda. The returned value exists only to give the static
        // something to hold.
        static const bool feito = [] {
            registrarRelatoriosExecucao();
            return true;
        }();
        (void)feito;
    }
    template <class T>
    static T* achar(QWidget& w, const char* nome)
    {
        T* c = w.findChild<T*>(QString::fromLatin1(nome));
        // EXPECT is used because ASSERT cannot stand in a function that returns a value; the
        // message carries the control's name. The lookup needs both the object name and the class
        // to match.
        EXPECT_NE(c, nullptr) << nome;
        return c;
    }
    // Chooses a report of the tab "EXECUÇÃO ORÇAMENTÁRIA".
    static void escolher(TFrmRelatorios& j, const char* botao)
    {
        // The page has to be active as well as the button checked, since a press of an output
        // button only looks at the active tab.
        j.paginas()->setCurrentIndex(1);
        achar<QRadioButton>(j, botao)->setChecked(true);
    }
};

} // namespace

TEST_F(JanelaRelatorios, OpensOnTheCompetenciaAndGivesItBackOnClose)
{
    TFrmRelatorios j;
    auto* combo = achar<QComboBox>(j, "ComboBox2");
    // Items are month and year in order, so index 0 is 012021, index 2 is 032021 and index 11 is
    // 122021.
    ASSERT_EQ(combo->count(), 12);
    EXPECT_EQ(combo->itemText(0), QStringLiteral("012021"));
    EXPECT_EQ(combo->currentText(), QStringLiteral("122021"));
    EXPECT_EQ(achar<QLabel>(j, "Label1")->text(), QStringLiteral("12/2021"));
    // The date range follows the competencia: 122021 gives the first and the last day of December.
    EXPECT_EQ(achar<QDateEdit>(j, "DateTimePicker1")->date(), QDate(2021, 12, 1));
    EXPECT_EQ(achar<QDateEdit>(j, "DateTimePicker2")->date(), QDate(2021, 12, 31));
    EXPECT_EQ(achar<QComboBox>(j, "ComboBox1")->currentText(), QStringLiteral("09 - Sem Licitação"));
    EXPECT_EQ(achar<GrupoRadio>(j, "RadioGroup1")->indice(), 1);
    EXPECT_TRUE(achar<GrupoRadio>(j, "RadioGroup1")->isEnabled());
    EXPECT_TRUE(j.relatorioMarcado().isEmpty());
    EXPECT_EQ(j.paginas()->count(), 5);

    combo->setCurrentIndex(2);
    // Choosing a month writes to the shared context at once, not on close.
    EXPECT_EQ(ctx().CompetenciaAtual, QStringLiteral("032021"));
    EXPECT_EQ(achar<QDateEdit>(j, "DateTimePicker1")->date(), QDate(2021, 3, 1));
    EXPECT_EQ(achar<QDateEdit>(j, "DateTimePicker2")->date(), QDate(2021, 3, 31));
    // The label keeps the competencia the window opened on, which is the one the close button puts
    // back.
    EXPECT_EQ(achar<QLabel>(j, "Label1")->text(), QStringLiteral("12/2021"));
    achar<QPushButton>(j, "BitBtn4")->click();
    EXPECT_EQ(ctx().CompetenciaAtual, QStringLiteral("122021"));
}

TEST_F(JanelaRelatorios, YearFilterRefusesAnythingButFourCharacters)
{
    TFrmRelatorios j;
    auto* ano = achar<QLineEdit>(j, "Edit1");
    ScriptedInteraction ui;
    ano->setText(QStringLiteral("21"));
    j.verificarAno();
    ASSERT_EQ(ui.shown().size(), 1u);
    EXPECT_EQ(ui.shown()[0].caption, kCaptionAtencao);
    EXPECT_EQ(ui.shown()[0].text, kMsgAnoInvalido);
    EXPECT_EQ(ui.shown()[0].icon, MsgIcon::Error);
    // A refused year is also wiped from the field, so "21" does not stay behind as a filter.
    EXPECT_TRUE(ano->text().isEmpty());
    ano->setText(QStringLiteral("2019"));
    j.verificarAno();
    // The script accumulates what was shown, so a count still at 1 means the second check raised
    // no message.
    EXPECT_EQ(ui.shown().size(), 1u);
    EXPECT_EQ(ano->text(), QStringLiteral("2019"));
}

TEST_F(JanelaRelatorios, AnOperatorLimitedToWorkGroupsCannotChangeTheScope)
{
    // Set before the window is built, because the scope is already locked when it opens.
    ctx().GruposTrabalhoOperador = QStringLiteral("1,3");
    TFrmRelatorios j;
    auto* escopo = achar<GrupoRadio>(j, "RadioGroup1");
    EXPECT_FALSE(escopo->isEnabled());
    EXPECT_EQ(j.filtro().escopo, EscopoImpressao::GrupoTrabalho);
    // Disabling and enabling all the controls, as happens around a report, must not unlock the
    // scope on the way back.
    j.HabilitarControles(false);
    j.HabilitarControles(true);
    EXPECT_FALSE(escopo->isEnabled());
}

TEST_F(JanelaRelatorios, FileButtonsAskTheFolderOnEveryPressWithoutAGenerationFolder)
{
    QTemporaryDir pasta;
    TFrmRelatorios j;
    escolher(j, "RadioButton19");
    ScriptedInteraction ui;
    // One folder answer for each of the two presses below; the first choice is not remembered for
    // the second.
    ui.type(pasta.path()).type(pasta.path());
    achar<QPushButton>(j, "BitBtn1")->click();
    achar<QPushButton>(j, "BitBtnExcel")->click();
    int pastas = 0;
    for (const Shown& s : ui.shown())
        pastas += s.kind == Shown::Folder;
    EXPECT_EQ(pastas, 2);
    ASSERT_EQ(j.arquivosGerados().size(), 2);
    // The name is the report's title, an underscore and the competencia.
    EXPECT_EQ(QFileInfo(j.arquivosGerados()[0]).fileName(), QStringLiteral("RELAÇÃO DE EMPENHOS ANULADOS_122021.pdf"));
    EXPECT_TRUE(pdfText(j.arquivosGerados()[0]).contains(QStringLiteral("SEM MOVIMENTAÇÃO!")));
    EXPECT_TRUE(QFileInfo::exists(j.arquivosGerados()[1]));
    // Giving up the folder writes nothing.
    ui.cancel();
    achar<QPushButton>(j, "BitBtn1")->click();
    EXPECT_EQ(j.arquivosGerados().size(), 2);
    // Nothing left pending proves that the cancel was consumed, so the folder was asked and given
    // up rather than never asked.
    EXPECT_EQ(ui.pending(), 0u);
    // With a generation folder nothing is asked.
    ctx().CaminhoGeracao = pasta.path();
    // Forgets the earlier dialogs, so that the emptiness checked below speaks of this press alone.
    ui.clear();
    achar<QPushButton>(j, "BitBtnRtf")->click();
    EXPECT_TRUE(ui.shown().empty());
    EXPECT_EQ(j.arquivosGerados().size(), 3);
}

TEST_F(JanelaRelatorios, TypedModalityTravelsAsTypedAndBreaksNothing)
{
    empenho(1000001, QStringLiteral("100.00"), QStringLiteral("052021"));
    QTemporaryDir pasta;
    ctx().CaminhoGeracao = pasta.path();
    TFrmRelatorios j;
    achar<QComboBox>(j, "ComboBox1")->setEditText(QStringLiteral("0' or '1'='1"));
    // Only the first two characters reach the filter, the width of a code such as 09. Here that
    // leaves a zero and an unpaired quote, which the report must still run with.
    EXPECT_EQ(j.filtro().modalidadeLicitacao, QStringLiteral("0'"));
    escolher(j, "RadioButton42");
    ScriptedInteraction ui;
    achar<QPushButton>(j, "BitBtn1")->click();
    EXPECT_TRUE(ui.shown().empty());
    ASSERT_EQ(j.arquivosGerados().size(), 1);
    // No report chosen on the active tab: nothing happens.
    j.paginas()->setCurrentIndex(2);
    // The report was chosen on tab 1, so with tab 2 active the press adds no file and the count
    // stays at 1.
    achar<QPushButton>(j, "BitBtn1")->click();
    EXPECT_EQ(j.arquivosGerados().size(), 1);
    EXPECT_TRUE(ui.shown().empty());
}

TEST_F(JanelaRelatorios, PreviewStepsAsideAndComesBackEvenWhenTheReportFails)
{
    TFrmRelatorios j;
    escolher(j, "RadioButton42");
    QList<Destino> enviados;
    bool habilitadoDurante = true;
    // Takes the place of the delivery step, so nothing is previewed or printed and the test can
    // look at the window while a report is being sent.
    j.enviar = [&](report::Report&, Destino d, const QString& arquivo) {
        enviados << d;
        EXPECT_TRUE(arquivo.isEmpty());
        // Read during delivery, since by the time the click returns the controls are enabled
        // again.
        habilitadoDurante = achar<QPushButton>(j, "BitBtn5")->isEnabled();
        // The window must catch this, show its text as the message and still enable its controls.
        throw std::runtime_error("falha na impressora");
    };
    ScriptedInteraction ui;
    achar<QPushButton>(j, "BitBtn7")->click();
    EXPECT_EQ(enviados, QList<Destino>{Destino::Previa});
    EXPECT_FALSE(habilitadoDurante);
    EXPECT_TRUE(achar<QPushButton>(j, "BitBtn5")->isEnabled());
    EXPECT_EQ(ui.messages(), QStringList{QStringLiteral("falha na impressora")});
    achar<QPushButton>(j, "BitBtn5")->click();
    // The second press throws too, but the destination is recorded before the throw.
    EXPECT_EQ(enviados.last(), Destino::Impressora);
}

TEST_F(JanelaRelatorios, RegisteredWithTheRibbonAndTheExecutionScreen)
{
    TFrmPrincipal principal;
    // Checked first, so that the true result below can only come from the registration call.
    EXPECT_FALSE(principal.janelaRegistrada(QStringLiteral("TFrmRelatorios")));
    registrarJanelasRelatorios(principal);
    EXPECT_TRUE(principal.janelaRegistrada(QStringLiteral("TFrmRelatorios")));
    EXPECT_TRUE(janelasExecucao().contains(QStringLiteral("TFrmRelatorios")));
    for (const char* botao :
         {"RadioButton19", "RadioButton20", "RadioButton21", "RadioButton22", "RadioButton32", "RadioButton42"})
        EXPECT_TRUE(ramosRelatorios().contains(QString::fromLatin1(botao))) << botao;
}

} // namespace tavrin::test
