// "Emissão do Balancete Mensal" driven offscreen: the competência combo and
// its restoration on close, the entity rules of the boxes, "&Marcar Todos",
// the operator limited to his work group, "&PDF" asking for a folder and
// writing the ticked reports there, and the form opened by name from the
// ribbon and from the execution screen for levels 1 and 2 only.
#include "PacoteTeste.h"
#include "PdfTools.h"

#include "accounting/pacote/forms/RegistroBalMensal.h"
#include "accounting/pacote/forms/TFrmBalMensal.h"
#include "core/Contexto.h"
#include "core/Funcoes.h"
#include "execution/forms/TTelaExecucao.h"
#include "kit/forms/GrupoRadio.h"
#include "report/forms/ReportPreview.h"
#include "shell/forms/TFrmPrincipal.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>

namespace tavrin::test {

namespace {

// Drives the form's widgets offscreen, finding them by object name, and reads the effects back
// from the widgets, from ctx() and from the PDF files. FormularioBalMensal sets ctx() by hand for
// the checks that print nothing, while JanelaBalMensal takes the generated year from PacoteTeste
// for printing and for opening the form by name. The global context is the shared state: the form
// takes its month and its restrictions from it, so it has to be set before the form is built.
// Modal windows hold up the call that opens them, so timers started beforehand close them from
// inside their event loop.
class JanelaBalMensal : public PacoteTeste {};

// The form alone: no year database behind it.
class FormularioBalMensal : public ::testing::Test {
protected:
    // ctx() is global and keeps what an earlier test left, so the values these tests depend on are
    // set again each time. An empty group list stands for an operator without restriction.
    void SetUp() override
    {
        // Month then year, six digits without a separator: 052021 shows on the label as 05/2021
        // and is the fifth entry of the combo, index 4.
        ctx().CompetenciaAtual = QStringLiteral("052021");
        ctx().GruposTrabalhoOperador.clear();
        ctx().TipoContasRelatorio = QStringLiteral("Contabil");
    }
};

// Closes the package form when it shows, noting that it did.
void fecharQuandoAbrir(bool& aberta)
{
    // A zero timer fires only when an event loop runs, so this is called before the action that
    // opens the form; the modal loop then runs the lambda, and reject() lets the opening call
    // return. With no such form active, aberta stays as the caller set it. The flag is captured by
    // reference and has to outlive the timer.
    QTimer::singleShot(0, [&aberta] {
        if (auto* f = qobject_cast<TFrmBalMensal*>(QApplication::activeModalWidget())) {
            aberta = true;
            f->reject();
        }
    });
}

} // namespace

TEST_F(FormularioBalMensal, TheComboFollowsTheCompetenciaAndClosingPutsTheOpeningOneBack)
{
    // Both values start different from what is expected once the form is gone, so the two checks
    // after the inner scope cannot pass by themselves.
    ctx().ImprimirDataHora = true;
    ctx().TipoContasRelatorio = QStringLiteral("contRPPS");
    {
        // The form lives in its own scope so that the last checks read the context after its
        // destruction.
        TFrmBalMensal f;
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Emissão do Balancete Mensal"));
        EXPECT_EQ(f.findChild<QLabel*>(QStringLiteral("Label1"))->text(), QStringLiteral("05/2021"));
        auto* combo = f.findChild<QComboBox*>(QStringLiteral("ComboBox1"));
        ASSERT_EQ(combo->count(), 12);
        EXPECT_EQ(combo->itemText(0), QStringLiteral("012021"));
        EXPECT_EQ(combo->itemText(11), QStringLiteral("122021"));
        EXPECT_EQ(combo->currentText(), QStringLiteral("052021"));
        // Filling the combo and selecting the opening month must leave the session's month alone.
        EXPECT_EQ(ctx().CompetenciaAtual, QStringLiteral("052021"));
        // Index 2 is the third month, 032021; the choice reaches ctx() at once, not on closing.
        combo->setCurrentIndex(2);
        EXPECT_EQ(ctx().CompetenciaAtual, QStringLiteral("032021"));
        f.findChild<QPushButton*>(QStringLiteral("BitBtn4"))->click();
        EXPECT_EQ(ctx().CompetenciaAtual, QStringLiteral("052021"));
    }
    EXPECT_FALSE(ctx().ImprimirDataHora);
    EXPECT_EQ(ctx().TipoContasRelatorio, QStringLiteral("Contabil"));
}

TEST_F(FormularioBalMensal, TheEntityDecidesWhichBoxesCanBeTicked)
{
    TFrmBalMensal f;
    auto* entidade = f.findChild<GrupoRadio*>(QStringLiteral("RadioGroup1"));
    EXPECT_EQ(entidade->indice(), 0);
    EXPECT_FALSE(f.caixa(QStringLiteral("CheckBox9"))->isEnabled());
    // Ticked first, so that the change of entity has ticks to clear; on unticked boxes the
    // isChecked() checks below would prove nothing.
    for (const char* c : {"CheckBox5", "CheckBox6", "CheckBox7", "CheckBox8", "CheckBox13", "CheckBox28"})
        f.caixa(QString::fromLatin1(c))->setChecked(true);
    entidade->botao(1)->click(); // "Câmara Municipal"
    for (const char* c : {"CheckBox5", "CheckBox6", "CheckBox7", "CheckBox8", "CheckBox13", "CheckBox28"}) {
        EXPECT_FALSE(f.caixa(QString::fromLatin1(c))->isChecked()) << c;
        EXPECT_FALSE(f.caixa(QString::fromLatin1(c))->isEnabled()) << c;
    }
    EXPECT_TRUE(f.caixa(QStringLiteral("CheckBox9"))->isEnabled());
    f.caixa(QStringLiteral("CheckBox9"))->setChecked(true);
    // The way back is the mirror case: CheckBox9 loses both its tick and its use, and CheckBox28
    // stands for the boxes that become available again.
    entidade->botao(0)->click();
    EXPECT_FALSE(f.caixa(QStringLiteral("CheckBox9"))->isChecked());
    EXPECT_FALSE(f.caixa(QStringLiteral("CheckBox9"))->isEnabled());
    EXPECT_TRUE(f.caixa(QStringLiteral("CheckBox28"))->isEnabled());

    // "&Marcar Todos" with "Consórcio de Saúde" on the first tab.
    entidade->botao(3)->click();
    // Marking all respects the entity: the six boxes of the first list stay unticked, those of the
    // second are ticked.
    f.findChild<QPushButton*>(QStringLiteral("BitBtn6"))->click();
    for (const char* c : {"CheckBox9", "CheckBox6", "CheckBox8", "CheckBox13", "CheckBox5", "CheckBox19"})
        EXPECT_FALSE(f.caixa(QString::fromLatin1(c))->isChecked()) << c;
    for (const char* c : {"CheckBox1", "CheckBox2", "CheckBox3", "CheckBox10", "CheckBox18"})
        EXPECT_TRUE(f.caixa(QString::fromLatin1(c))->isChecked()) << c;
    EXPECT_FALSE(f.caixa(QStringLiteral("CheckBox23"))->isChecked()); // the other tab
    f.findChild<QPushButton*>(QStringLiteral("BitBtn3"))->click();
    EXPECT_FALSE(f.caixa(QStringLiteral("CheckBox1"))->isChecked());
}

TEST_F(FormularioBalMensal, AnOperatorLimitedToHisGroupsCannotChangeTheScope)
{
    ctx().GruposTrabalhoOperador = QStringLiteral("1");
    TFrmBalMensal f;
    auto* escopo = f.findChild<GrupoRadio*>(QStringLiteral("RadioGroup2"));
    EXPECT_FALSE(escopo->isEnabled());
    EXPECT_EQ(escopo->indice(), int(EscopoImpressao::GrupoTrabalho));
    // The list is cleared before a second form is built, because the restriction is looked for in
    // a newly built form, not in the one already open.
    ctx().GruposTrabalhoOperador.clear();
    TFrmBalMensal livre;
    EXPECT_TRUE(livre.findChild<GrupoRadio*>(QStringLiteral("RadioGroup2"))->isEnabled());
}

TEST_F(JanelaBalMensal, PdfAsksForAFolderAndWritesTheTickedReportsAndPreviewShowsThem)
{
    ScriptedInteraction ui;
    // One click on "&PDF" has to use up both answers, the cancelled one and then the folder;
    // pending() at zero shows that neither was left over.
    ui.cancel().type(pastaSaida());
    TFrmBalMensal f;
    f.findChild<QComboBox*>(QStringLiteral("ComboBox1"))->setCurrentIndex(2);
    f.caixa(QStringLiteral("CheckBox1"))->setChecked(true);
    // One box is ticked on each tab, so the run must gather the ticks of both and not just those
    // of the visible page.
    f.findChild<QTabWidget*>(QStringLiteral("PageControl1"))->setCurrentIndex(1);
    f.caixa(QStringLiteral("CheckBox23"))->setChecked(true);
    f.findChild<QPushButton*>(QStringLiteral("BitBtn1"))->click();
    EXPECT_EQ(ui.pending(), 0u);
    ASSERT_FALSE(f.ultimoResultado().erro) << f.ultimoResultado().erro->toStdString();
    EXPECT_TRUE(ui.messages().isEmpty()) << ui.messages().join(u'|').toStdString();
    const QString anexoI =
        pastaSaida() + QStringLiteral("/ANEXO I - DEMONSTRATIVO DAS RECEITAS ARRECADADAS_032021.pdf");
    ASSERT_TRUE(QFileInfo::exists(anexoI));
    EXPECT_TRUE(pdfText(anexoI).contains(QStringLiteral("ANEXO I - DEMONSTRATIVO DAS RECEITAS ARRECADADAS")));
    EXPECT_TRUE(QFileInfo::exists(pastaSaida() + QStringLiteral("/RECEITA PREVISTA COM ARRECADADA_032021.pdf")));
    // A report that printed loses its tick, which is why CheckBox23 is ticked again for the
    // preview below.
    EXPECT_FALSE(f.caixa(QStringLiteral("CheckBox1"))->isChecked());
    EXPECT_FALSE(f.caixa(QStringLiteral("CheckBox23"))->isChecked());

    // "&Visualizar": each report's preview, the form disabled meanwhile and
    // enabled again afterwards, but for the boxes the entity does not allow.
    f.caixa(QStringLiteral("CheckBox23"))->setChecked(true);
    QStringList titulos;
    bool desabilitada = false;
    QTimer vigia;
    // The click on BitBtn7 returns only after the preview is closed, so the preview is handled
    // from this timer. It polls because the window appears only once the report is laid out; ticks
    // that find another window, or none, do nothing.
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || w->objectName() != QLatin1String("ReportPreview"))
            return;
        // Stopped before the window is closed, so no further tick acts on it. One preview is
        // enough, as a single box is ticked.
        vigia.stop();
        // CheckBox1 is open to this entity, so finding it disabled here can only come from the run
        // in progress.
        desabilitada = !f.caixa(QStringLiteral("CheckBox1"))->isEnabled();
        // The object name checked above is what makes this cast valid.
        for (const auto& p : static_cast<report::ReportPreview*>(w)->document().pages)
            titulos << p.texts();
        w->findChild<QPushButton*>(QStringLiteral("fechar"))->click();
    });
    vigia.start(10);
    f.findChild<QPushButton*>(QStringLiteral("BitBtn7"))->click();
    EXPECT_TRUE(desabilitada);
    EXPECT_TRUE(titulos.contains(QStringLiteral("RECEITA PREVISTA COM ARRECADADA")));
    EXPECT_FALSE(f.caixa(QStringLiteral("CheckBox23"))->isChecked());
    EXPECT_TRUE(f.caixa(QStringLiteral("CheckBox1"))->isEnabled());
    EXPECT_FALSE(f.caixa(QStringLiteral("CheckBox9"))->isEnabled());
}

TEST_F(JanelaBalMensal, TheRibbonAndTheExecutionScreenOpenTheFormForLevelsOneAndTwo)
{
    ScriptedInteraction ui;
    TFrmPrincipal principal;
    registrarBalancoMensal(principal);
    ASSERT_TRUE(principal.janelaRegistrada(QStringLiteral("TFrmBalMensal")));
    for (auto [nivel, abre] : {std::pair{3, false}, std::pair{1, true}, std::pair{2, true}, std::pair{6, false}}) {
        ctx().NivelAcesso = nivel;
        bool aberta = false;
        fecharQuandoAbrir(aberta);
        principal.executarAcao(QStringLiteral("Action2"));
        // When the level bars the form, no modal loop has run the queued timer. It is let go here,
        // with nothing to close; otherwise it would still be waiting when the next route opens its
        // form and would close that one.
        QApplication::processEvents();
        EXPECT_EQ(aberta, abre) << "ribbon, level " << nivel;
        aberta = false;
        fecharQuandoAbrir(aberta);
        abrirJanelaExecucao(QStringLiteral("TFrmBalMensal"), nullptr);
        QApplication::processEvents();
        EXPECT_EQ(aberta, abre) << "execution screen, level " << nivel;
    }
    EXPECT_EQ(ctx().CompetenciaAtual, QStringLiteral("052021"));
    // The registry is global and outlives the test, so the entry is taken out before other tests
    // run.
    janelasExecucao().remove(QStringLiteral("TFrmBalMensal"));
}

} // namespace tavrin::test
