// The main window's ribbon, offscreen: tabs, captions and drop-downs from the
// command table, and a click running its action through the level gate.
#include "core/Contexto.h"
#include "kit/forms/Aplicacao.h"
#include "kit/forms/CorpoRolavel.h"
#include "shell/Faixa.h"
#include "shell/forms/TFrmPrincipal.h"

#include "ScriptedInteraction.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace tavrin;

namespace {

// Qt widgets need a QApplication to exist first, so each test calls this before building its
// window. The first call creates the application and later calls find it through instance(), which
// lets the tests run alone or in any order.
void garantirAplicacao()
{
    // QApplication keeps a reference to argc and uses argv for as long as it lives, so these are
    // static: plain locals would be gone once this function returns.
    static int argc = 1;
    static char nome[] = "shell_principal_tests";
    static char* argv[] = {nome, nullptr};
    if (!QApplication::instance())
        new Aplicacao(argc, argv);
}

} // namespace

TEST(Principal, RibbonShowsEveryTabAndCaption)
{
    garantirAplicacao();
    TFrmPrincipal w;
    QTabWidget* faixa = w.faixa();
    ASSERT_EQ(faixa->count(), 7);
    QStringList abas;
    for (int i = 0; i < faixa->count(); ++i)
        abas << faixa->tabText(i);
    EXPECT_EQ(abas, abasFaixa());
    EXPECT_EQ(faixa->tabText(faixa->currentIndex()), "Execução Orçamentária");

    for (const ComandoFaixa& c : comandosFaixa()) {
        // The page is found by the tab's position in abasFaixa(), which works because the names
        // were compared above in the same order as the widgets.
        QWidget* pagina = faixa->widget(int(abasFaixa().indexOf(c.aba)));
        if (c.lista.isEmpty()) {
            bool achou = false;
            // Buttons are searched by object name, and one with the right caption is enough even
            // if several on the page share that name.
            for (QToolButton* b : pagina->findChildren<QToolButton*>(c.acao))
                achou = achou || b->text() == c.legenda;
            EXPECT_TRUE(achou) << c.legenda.toStdString();
        } else {
            QAction* a = pagina->findChild<QAction*>(c.acao);
            ASSERT_NE(a, nullptr) << c.acao.toStdString();
            EXPECT_EQ(a->text(), c.legenda);
        }
    }
    QToolButton* loa = faixa->widget(1)->findChild<QToolButton*>("ActionLOA");
    ASSERT_NE(loa->menu(), nullptr);
    QStringList itens;
    for (QAction* a : loa->menu()->actions())
        itens << a->text();
    EXPECT_EQ(itens, QStringList({"Competência", "Receitas Previstas", "Despesas Previstas", "Evolução da Receita",
                                  "Evolução da Despesa", "Relatórios"}));
    QStringList menu;
    // Separators are QActions too, so they are left out before the captions are compared.
    for (QAction* a : w.menuAplicacao()->actions())
        if (!a->isSeparator())
            menu << a->text();
    EXPECT_EQ(menu, kMenuAplicacao);
}

// The command bar's caption carries the session's exercise, and follows it
// when the window is refreshed after "Mudar Exercício".
TEST(Principal, TheCaptionFollowsTheExercise)
{
    garantirAplicacao();
    // ctx() is shared by the whole process, so the exercise is kept here and put back at the end
    // for the tests that follow.
    const QString antes = ctx().AnoExercicio;
    ctx().AnoExercicio = QStringLiteral("2021");
    TFrmPrincipal w;
    auto* caption = w.findChild<QLabel*>(QStringLiteral("captionBarra"));
    ASSERT_TRUE(caption);
    EXPECT_TRUE(caption->text().startsWith(QStringLiteral("KVEL2021 - "))) << caption->text().toStdString();
    ctx().AnoExercicio = QStringLiteral("2022");
    w.atualizarTela();
    EXPECT_TRUE(caption->text().startsWith(QStringLiteral("KVEL2022 - "))) << caption->text().toStdString();
    ctx().AnoExercicio = antes;
}

TEST(Principal, ClickRunsTheActionThroughItsLevelGate)
{
    garantirAplicacao();
    test::ScriptedInteraction s;
    TFrmPrincipal w;
    QStringList abertas;
    // The window is registered before the first click, so an empty list after that click shows the
    // gate refusing it and not a missing window.
    w.registrarJanela("TfrmTabelas", [&](QWidget* dono, const ComandoFaixa& c) {
        EXPECT_EQ(dono, &w);
        abertas << c.acao;
    });
    QToolButton* tabelas = w.faixa()->widget(0)->findChild<QToolButton*>("ActionTabelas");
    // Level 6 is refused and level 1 passes. The list then holds exactly one entry, so the refused
    // click was not carried out later.
    ctx().NivelAcesso = 6;
    tabelas->click();
    EXPECT_TRUE(abertas.isEmpty());
    ctx().NivelAcesso = 1;
    tabelas->click();
    EXPECT_EQ(abertas, QStringList({"ActionTabelas"}));
    // A window not built yet: present, gated, and says it is not available.
    w.faixa()->widget(0)->findChild<QToolButton*>("ActionRecExerAnterior")->click();
    // Comparing the whole list also shows that the refused click at level 6 left no message here.
    EXPECT_EQ(s.messages(), QStringList{kMsgRotinaIndisponivel});
    // Registering it is all a later window needs.
    w.registrarJanela("TFrmCadRecAnt", [&](QWidget*, const ComandoFaixa& c) { abertas << c.acao; });
    w.faixa()->widget(0)->findChild<QToolButton*>("ActionRecExerAnterior")->click();
    EXPECT_EQ(abertas, QStringList({"ActionTabelas", "ActionRecExerAnterior"}));
    EXPECT_EQ(s.messages().size(), 1);
}

// Every tab of the ribbon fits a 1366-pixel screen: no tab needs its
// sideways scroll bar there.
TEST(Principal, EveryRibbonTabFitsA1366PixelScreen)
{
    garantirAplicacao();
    TFrmPrincipal w;
    w.resize(kLarguraMaximaJanela, kAlturaMaximaJanela);
    // The window has to be shown for its layouts to give the viewport a real width to measure.
    w.show();
    QTabWidget* faixa = w.faixa();
    for (int i = 0; i < faixa->count(); ++i) {
        faixa->setCurrentIndex(i);
        // The page just made current is laid out by pending events, so they run before its widths
        // are read.
        QApplication::processEvents();
        auto* rolagem = qobject_cast<QScrollArea*>(faixa->widget(i));
        ASSERT_NE(rolagem, nullptr);
        EXPECT_LE(rolagem->widget()->minimumSizeHint().width(), rolagem->viewport()->width())
            << faixa->tabText(i).toStdString();
    }
}
