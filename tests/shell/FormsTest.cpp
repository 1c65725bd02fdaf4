/*
 * Drives the shell's windows through their own widgets and checks what the operator would see and
 * what ends up in the context and the databases. The first tests start from an installed program
 * and log in; the later ones build a single window or Qt dialog on their own. Messages and prompts
 * are mostly answered by a ScriptedInteraction, whose answers are queued before the click that
 * needs them. Dialogs that really block are driven by timers started before the blocking call. The
 * context behind ctx() is shared by the windows and by the tests, so what one test leaves there
 * can reach another.
 */
#include "core/Contexto.h"
#include "kit/forms/Aplicacao.h"
#include "kit/forms/ConferenciaLeiaute.h"
#include "kit/forms/EditMascara.h"
#include "kit/forms/GradeCampos.h"
#include "shell/Acesso.h"
#include "shell/Bancos.h"
#include "shell/RegrasCompetencia.h"
#include "shell/Inicio.h"
#include "shell/Login.h"
#include "shell/Paineis.h"
#include "shell/PrimeiraInstalacao.h"
#include "shell/Sessao.h"
#include "shell/forms/TFormMudarEntiOUComp.h"
#include "shell/forms/TFrmPrincipal.h"
#include "core/forms/QtInteraction.h"
#include "core/forms/TraducaoQt.h"
#include "shell/forms/FrmNovaInstalacao.h"
#include "shell/forms/TFrmSenha.h"
#include "shell/forms/TFrmSelecaoGrupoTrabalho.h"
#include "shell/forms/TFrmEspera.h"

#include "InstalacaoTeste.h"
#include "ScriptedInteraction.h"
#include "TempProgramFolder.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace tavrin;

namespace {

// The logins below work only while the fixture's installation registers this CPF with the password
// "s3nha".
const QString kCpfAdm = "52998224725";

// A first installation, then the login window driven the way an operator
// does it.
void garantirAplicacao()
{
    // Qt goes on using argc and argv for as long as the application object lives, so neither can
    // be an ordinary local.
    static int argc = 1;
    static char nome[] = "shell_forms_tests";
    static char* argv[] = {nome, nullptr};
    // Qt allows one application object per process. The first test to need it creates it, so the
    // tests can run alone or in another order.
    if (!QApplication::instance())
        new Aplicacao(argc, argv);
}

class Janelas : public InstalacaoDeTeste {
protected:
    // Runs once before the suite's first test: a widget built with no application object aborts
    // the process.
    static void SetUpTestSuite() { garantirAplicacao(); }

    // Logs in through the window; true when it was accepted.
    bool entrar(test::ScriptedInteraction& s)
    {
        ModuloAcesso acesso(BancoAcesso());
        TFrmSenha login(acesso);
        login.definirCpf(CpfDaLinhaDeComando({"tavrin", kCpfAdm}));
        login.campoSenha()->setText("s3nha");
        // The exercise is asked for during the click on OK, so the answer has to be waiting
        // already.
        s.type("2021");
        login.botaoOk()->click();
        // A login that offers anything but exactly one unit counts as refused, and the caller then
        // shows the recorded messages.
        if (login.listaUnidades()->count() != 1)
            return false;
        // Qt emits activated() only for a choice made by the user, so the test emits it by hand to
        // stand for the pick.
        emit login.listaUnidades()->activated(0);
        login.botaoAbrir()->click();
        // The window is never run with exec(); accepting it sets the result all the same.
        return login.result() == QDialog::Accepted;
    }
};

} // namespace

TEST_F(Janelas, LoginWindowOpensTheChosenUnit)
{
    ModuloAcesso acesso(BancoAcesso());
    test::ScriptedInteraction s;
    TFrmSenha login(acesso);
    // An empty function is enough: the window only has to count as available for the button
    // checked after the login.
    login.abrirCadastroSenhas = [] {};
    EXPECT_EQ(login.windowTitle(), "Acesso e Seleção da Unidade de Trabalho");
    EXPECT_FALSE(login.mask().isEmpty());
    EXPECT_FALSE(login.listaUnidades()->isEnabled());
    EXPECT_FALSE(login.botaoAbrir()->isEnabled());

    // A click in the middle of the empty CPF puts the cursor at its first digit.
    login.show();
    QTest::mouseClick(login.campoCpf(), Qt::LeftButton, {}, login.campoCpf()->rect().center());
    EXPECT_EQ(login.campoCpf()->cursorPosition(), 0);
    login.hide();

    // A ten-character argument is not a CPF.
    login.definirCpf(CpfDaLinhaDeComando({"tavrin", "5299822472"}));
    EXPECT_EQ(login.cpf(), "");
    // cpf() gives the bare eleven digits back, in the form the login and the context use.
    login.definirCpf(CpfDaLinhaDeComando({"tavrin", kCpfAdm}));
    EXPECT_EQ(login.cpf(), kCpfAdm);

    // The exercise is queued only for the good password further down; this attempt ends with the
    // message and no unit on offer.
    login.campoSenha()->setText("errada");
    login.botaoOk()->click();
    EXPECT_EQ(s.messages(), QStringList{kMsgOperadorInvalido});
    EXPECT_FALSE(login.listaUnidades()->isEnabled());

    s.clear();
    login.campoSenha()->setText("s3nha");
    // displayText() is what the field draws: the five characters of "s3nha" must appear as five
    // asterisks.
    EXPECT_EQ(login.campoSenha()->displayText(), "*****");
    EXPECT_EQ(login.campoSenha()->maxLength(), kTamanhoMaximoSenha);
    s.type("2021");
    login.botaoOk()->click();
    EXPECT_TRUE(s.messages().isEmpty()) << s.messages().join("|").toStdString();
    // These two are ASSERTs because the lines after them read item 0, which means nothing if the
    // login failed.
    ASSERT_TRUE(login.listaUnidades()->isEnabled());
    ASSERT_EQ(login.listaUnidades()->count(), 1);
    EXPECT_EQ(login.listaUnidades()->itemText(0), "01-PREFEITURA MUNICIPAL DE SOUSA");
    EXPECT_TRUE(login.botaoCadastroSenhas()->isEnabled());   // level 1, window available
    EXPECT_FALSE(login.botaoCadastroUnidade()->isEnabled()); // no window yet

    // The only unit offered comes chosen.
    EXPECT_EQ(login.listaUnidades()->currentIndex(), 0);
    // The label already follows the preselected unit, before any activated() signal.
    EXPECT_EQ(login.rotuloServidor()->text(), "Acesso Local");

    // Opening with the choice undone is refused and the window stays.
    emit login.listaUnidades()->activated(-1);
    login.botaoAbrir()->click();
    EXPECT_EQ(s.messages().last(), kMsgSelecioneUnidade);
    EXPECT_NE(login.result(), QDialog::Accepted);

    emit login.listaUnidades()->activated(0);
    EXPECT_EQ(login.rotuloServidor()->text(), "Acesso Local");
    login.botaoAbrir()->click();
    EXPECT_EQ(login.result(), QDialog::Accepted);
    // Accepting the window leaves the session filled in: operator, exercise typed at the prompt,
    // unit and its full line, with the year's database connected.
    EXPECT_TRUE(ctx().LoginConfirmado);
    EXPECT_EQ(ctx().CpfOperador, kCpfAdm);
    EXPECT_EQ(ctx().AnoExercicio, "2021");
    EXPECT_EQ(ctx().IdUnidadeTrabalho, "01");
    EXPECT_EQ(ctx().DescricaoUnidadeSelecionada, "01-PREFEITURA MUNICIPAL DE SOUSA");
    EXPECT_TRUE(BancoAno().connected());
}

// With a single unit to offer, Return in the password field does the work of both OK and the
// opening button, so no button is clicked here.
TEST_F(Janelas, ReturnInThePasswordOpensTheOnlyUnit)
{
    ModuloAcesso acesso(BancoAcesso());
    test::ScriptedInteraction s;
    TFrmSenha login(acesso);
    login.definirCpf(kCpfAdm);
    // A wrong password: the message, and the window waits.
    login.campoSenha()->setText("errada");
    QTest::keyClick(login.campoSenha(), Qt::Key_Return);
    EXPECT_EQ(s.messages(), QStringList{kMsgOperadorInvalido});
    EXPECT_FALSE(ctx().LoginConfirmado);
    EXPECT_NE(login.result(), QDialog::Accepted);

    // Drops the first attempt's message, so that the empty list expected below speaks for the
    // second attempt alone.
    s.clear();
    login.campoSenha()->setText("s3nha");
    s.type("2021");
    QTest::keyClick(login.campoSenha(), Qt::Key_Return);
    EXPECT_TRUE(s.messages().isEmpty()) << s.messages().join("|").toStdString();
    EXPECT_EQ(login.result(), QDialog::Accepted);
    EXPECT_TRUE(ctx().LoginConfirmado);
    EXPECT_EQ(ctx().DescricaoUnidadeSelecionada, "01-PREFEITURA MUNICIPAL DE SOUSA");
    EXPECT_TRUE(BancoAno().connected());
}

TEST_F(Janelas, MainWindowShowsTheContextAndAsksBeforeClosing)
{
    test::ScriptedInteraction s;
    ASSERT_TRUE(entrar(s)) << s.messages().join("|").toStdString();
    // Needs the year's database, which the login has just connected, and must come before the main
    // window, which shows the session's data.
    ASSERT_TRUE(CarregarSessao(BancoAno(), QDate::currentDate())) << s.messages().join("|").toStdString();

    TFrmPrincipal w;
    w.atualizarTela();
    w.show();
    EXPECT_EQ(w.windowTitle(), "KVEL - Dazorez uz Avadararodizo Derorav");
    EXPECT_EQ(w.textoExercicio(), "Exercício - 2021");
    EXPECT_EQ(w.textoUnidade(), TextoUnidadeGrupo(ctx()));
    const QStringList paineis = w.textosPaineis();
    // An ASSERT, since at() on a shorter list would stop the whole program instead of failing this
    // test.
    ASSERT_EQ(paineis.size(), 6);
    EXPECT_EQ(paineis.at(0), "COMPETÊNCIA: 01/2021");
    EXPECT_EQ(paineis.at(1), "ANA LIMA");
    EXPECT_EQ(paineis.at(2), "ANO: 2021");
    EXPECT_EQ(paineis.at(3), "Versão: 7.02.043");
    EXPECT_EQ(paineis.at(4), "01-PREFEITURA MUNICIPAL DE SOUSA");
    EXPECT_EQ(paineis.at(5), ctx().DescricaoGrupoTrabalho);
    EXPECT_TRUE(w.acaoMudarCompetencia()->isEnabled());

    // "Mudar Grupo de Trabalho" reloads and refills; before the year's
    // first organ it says that the session is in no group.
    ctx().CompetenciaAtual = "092021";
    s.clear();
    w.acaoMudarGrupo()->trigger();
    // The month 09 put in the context by hand is gone: 01/2021 shows that the session was read
    // again and not merely repainted.
    EXPECT_EQ(w.textosPaineis().at(0), "COMPETÊNCIA: 01/2021");
    EXPECT_EQ(s.messages(), QStringList{MsgSessaoSemGrupoTrabalho()});
    EXPECT_EQ(s.shown().back().caption, kCaptionSelecaoGrupo);
    // With an organ but none of "Grupo Distinto = Sim" to offer, it says why
    // there was no choice.
    BancoAno().execute("insert into TBORGAO (CODIGO, DESCR, GRUPO_CONT, AUTARQUIA, INCORPORADO) values ('02001', "
                       "'PREFEITURA', 1, 'N', 'N')");
    s.clear();
    w.acaoMudarGrupo()->trigger();
    EXPECT_EQ(s.messages(), QStringList{MsgSemGrupoParaEscolher()});
    // The line is built from the organ just inserted: GRUPO_CONT 1 and DESCR PREFEITURA give "1 -
    // PREFEITURA".
    EXPECT_EQ(w.textosPaineis().at(5), "1 - PREFEITURA");
    BancoAno().execute("delete from TBORGAO where CODIGO = '02001'");

    ctx().NivelAcesso = 4;
    // The level was changed directly in the context, so the window has to be told to refresh
    // before the action reflects it.
    w.atualizarTela();
    EXPECT_FALSE(w.acaoMudarCompetencia()->isEnabled());

    s.clear();
    s.no();
    w.acaoSair()->trigger();
    EXPECT_TRUE(w.isVisible());
    ASSERT_EQ(s.questions(), QStringList{kMsgSairSistema});
    EXPECT_EQ(s.shown().back().caption, "TAVRIN");
    // Closing the window asks the same question as the exit action, so this Yes is queued for
    // close().
    s.yes();
    w.close();
    EXPECT_FALSE(w.isVisible());
    // Nothing left in the queue proves that close() did ask and used the Yes.
    EXPECT_EQ(s.pending(), 0u);
}

// The blocks share one session and their order matters: the second expects the competência 03/2021
// that the first one stored.
TEST_F(Janelas, ChangeWindowCompetenciaAndEntity)
{
    test::ScriptedInteraction s;
    ASSERT_TRUE(entrar(s));
    ASSERT_TRUE(CarregarSessao(BancoAno(), QDate::currentDate()));
    ModuloAcesso acesso(BancoAcesso());
    {
        TFormMudarEntiOUComp janela(acesso, 2);
        EXPECT_EQ(janela.windowTitle(), "KVEL - Sistema de Contabilidade ");
        // preparar() loads the window from the session, so it comes before the fields are read or
        // the window is shown.
        ASSERT_TRUE(janela.preparar());
        EXPECT_EQ(janela.campoMes()->text(), "01");
        EXPECT_EQ(janela.campoAno()->text(), "2021");
        janela.show();
        s.clear();
        janela.campoMes()->setText("13");
        janela.botaoDefinirCompetencia()->click();
        EXPECT_EQ(s.messages(), QStringList{kMsgCompetenciaMes});
        EXPECT_EQ(s.shown().back().caption, "Sistema de Contabilidade");
        EXPECT_TRUE(janela.isVisible());

        // Leaving MM pads the month.
        janela.campoMes()->setText("3");
        // setText() does not emit editingFinished(), so leaving the field is imitated by emitting
        // it.
        emit janela.campoMes()->editingFinished();
        EXPECT_EQ(janela.campoMes()->text(), "03");
        s.yes();
        janela.botaoDefinirCompetencia()->click();
        EXPECT_EQ(janela.result(), QDialog::Accepted);
        // Month 03 and year 2021 become "032021" in the context and the pair (03, 2021) in the
        // year's database; both must change together.
        EXPECT_EQ(ctx().CompetenciaAtual, "032021");
        EXPECT_EQ(CompetenciaArmazenada(BancoAno()), std::make_pair(QString("03"), QString("2021")));
    }
    {
        // Mode 1: the same unit opened again through the window.
        TFormMudarEntiOUComp janela(acesso, 1);
        ASSERT_TRUE(janela.preparar());
        ASSERT_EQ(janela.listaUnidades()->count(), 1);
        janela.show();
        s.clear();
        // Unlike the login window, this one does not preselect the only unit, so a click straight
        // away is refused.
        janela.botaoDefinirEntidade()->click(); // nothing chosen
        EXPECT_EQ(s.messages(), QStringList{kMsgSelecioneUnidade});
        janela.listaUnidades()->setCurrentIndex(0);
        janela.botaoDefinirEntidade()->click();
        EXPECT_EQ(s.messages().last(), kMsgUnidadeTrocada);
        EXPECT_EQ(janela.result(), QDialog::Accepted);
        // encerrar() stays false after a completed change as well as after the cancelled one
        // below; in both cases the session goes on with its database open.
        EXPECT_FALSE(janela.encerrar());
        EXPECT_TRUE(BancoAno().connected());
        EXPECT_TRUE(RecarregarContexto(BancoAno()));
        // The competência comes back from the database, so opening the unit again keeps the month
        // defined in the first block.
        EXPECT_EQ(ctx().CompetenciaAtual, "032021");
    }
    {
        // Mode 3 cancelled: the year goes back and the open unit stays.
        TFormMudarEntiOUComp janela(acesso, 3);
        // In this mode preparar() itself asks for the exercise, so the answer is queued before the
        // call.
        s.type("2020");
        ASSERT_TRUE(janela.preparar());
        // The new exercise enters the context before any unit is chosen, which is why cancelling
        // has to put 2021 back.
        EXPECT_EQ(ctx().AnoExercicio, "2020");
        EXPECT_EQ(janela.listaUnidades()->count(), 0);
        janela.show();
        janela.reject();
        EXPECT_FALSE(janela.encerrar());
        EXPECT_EQ(ctx().AnoExercicio, "2021");
        EXPECT_TRUE(BancoAno().connected());
    }
}

TEST(JanelaInstalacao, FieldsAreCheckedInPlaceAndKeepTheirText)
{
    garantirAplicacao();
    test::TempProgramFolder pasta;
    // The context may still hold an earlier test's session. It is started afresh and then pointed
    // at an empty temporary folder, where the installation will be created.
    ctx().iniciar();
    ctx().PastaPrograma = pasta.path();
    test::ScriptedInteraction s;
    FrmNovaInstalacao janela;
    EXPECT_EQ(janela.windowTitle(), kCaptionInstalacao);
    // Every line is needed to install, and its caption says so.
    janela.show();
    // An empty list means no complaint about the layout. The window is shown first so that its
    // widgets have their real sizes.
    EXPECT_EQ(conferirLeiaute(&janela), QStringList());
    // Only labels with a buddy are captions of a field; caption and field must both be marked as
    // required.
    for (const QLabel* l : janela.findChildren<QLabel*>())
        if (l->buddy()) {
            EXPECT_TRUE(rotuloMarcaObrigatorio(l->text())) << l->text().toStdString();
            EXPECT_TRUE(l->buddy()->property(kPropriedadeObrigatorio).toBool()) << l->text().toStdString();
        }
    janela.hide();
    janela.findChild<QLineEdit*>("edNome")->setText("Ana Lima");
    // The valid CPF with its last check digit changed from 5 to 6.
    janela.findChild<QLineEdit*>("edCpf")->setText("52998224726");
    // Fifteen characters are set but the field keeps the first eleven, which then match the eleven
    // typed in the confirmation.
    janela.findChild<QLineEdit*>("edSenha")->setText("123456789012345");
    janela.findChild<QLineEdit*>("edConfirmacao")->setText("12345678901");
    janela.findChild<QLineEdit*>("edPrefeitura")->setText("Prefeitura Municipal de Sousa");
    // The password field takes what the login field takes.
    EXPECT_EQ(janela.dados().senha, "12345678901");
    janela.botaoCriar()->click();
    // One click reports each bad field beside it, the wrong CPF and the empty município together,
    // not just the first one found.
    EXPECT_EQ(janela.erroDe(CampoInstalacao::Cpf), kMsgInstalacaoCpfInvalido);
    EXPECT_EQ(janela.erroDe(CampoInstalacao::Municipio), kMsgMunicipio);
    EXPECT_EQ(janela.erroDe(CampoInstalacao::Nome), "");
    EXPECT_EQ(janela.dados().prefeitura, "Prefeitura Municipal de Sousa");
    EXPECT_TRUE(s.messages().isEmpty());
    // Nothing may be created on disk while a field is in error.
    EXPECT_FALSE(QFile::exists(pasta.path() + "DBACESSO.FDB"));

    // Only the two refused fields are filled in again, so success also depends on the others
    // having kept their text.
    janela.findChild<QLineEdit*>("edCpf")->setText("52998224725");
    janela.findChild<QLineEdit*>("edMunicipio")->setText("Sousa");
    janela.botaoCriar()->click();
    EXPECT_EQ(s.messages(), QStringList{kMsgInstalacaoCriada});
    EXPECT_EQ(janela.result(), QDialog::Accepted);
    EXPECT_FALSE(InstalacaoAusente());
    EXPECT_EQ(janela.erroDe(CampoInstalacao::Cpf), "");
}

TEST(JanelaGrupos, TheLineShownIsAppliedHoweverTheWindowCloses)
{
    garantirAplicacao();
    // The window answers with a position in this list, not a group number: position 2 is group 3.
    const QStringList linhas{"0 - SOUSA", "2 - FUNDO SAUDE", "3 - IPM"};
    {
        TFrmSelecaoGrupoTrabalho janela(linhas);
        EXPECT_EQ(janela.windowTitle(), kCaptionSelecaoGrupo);
        EXPECT_EQ(janela.botaoSelecionar()->text(), "Selecionar");
        EXPECT_EQ(janela.linhaMostrada(), 0);
        janela.listaGrupos()->setCurrentIndex(2);
        janela.reject();
        EXPECT_EQ(janela.linhaMostrada(), 2);
    }
    // Closed with the window button before any pick: the first line.
    QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
    // escolher() blocks until the window closes. The zero timer set before it fires inside that
    // wait, when the window is already the active modal one.
    EXPECT_EQ(TFrmSelecaoGrupoTrabalho::escolher(linhas), 0);
    QTimer::singleShot(0, [] {
        auto* j = qobject_cast<TFrmSelecaoGrupoTrabalho*>(QApplication::activeModalWidget());
        j->listaGrupos()->setCurrentIndex(1);
        j->botaoSelecionar()->click();
    });
    EXPECT_EQ(TFrmSelecaoGrupoTrabalho::escolher(linhas), 1);
}

// The wait form shown by a long operation is titled with the program's name
// in the session's exercise, not the one of the build.
TEST(JanelaEspera, TitledWithTheSessionsExercise)
{
    garantirAplicacao();
    const QString antes = ctx().AnoExercicio;
    // Two exercises, because a title fixed at build time could match one of them but not both.
    for (const char* ano : {"2019", "2022"}) {
        ctx().AnoExercicio = QString::fromLatin1(ano);
        // Calling the function with true shows the wait form and with false hides it.
        const auto espera = CallbackEspera();
        espera(true);
        QStringList titulos;
        // The test has no pointer to the form, so it looks among the top-level windows and counts
        // only visible ones of that type.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (dynamic_cast<TFrmEspera*>(w) && w->isVisible())
                titulos << w->windowTitle();
        espera(false);
        EXPECT_EQ(titulos, QStringList{QStringLiteral("KVEL") + QString::fromLatin1(ano)});
    }
    // Puts the exercise back, since the context outlives this test.
    ctx().AnoExercicio = antes;
}

TEST(JanelaPadrao, QtDialogsSpeakPortugueseAndTheUnitLineFitsWhole)
{
    garantirAplicacao();
    ASSERT_TRUE(instalarTraducaoQt(*QApplication::instance()));
    // QPlatformTheme is the translation context in which Qt looks up the texts of its standard
    // buttons.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Cancelar");
    test::TempProgramFolder pasta;
    ctx().iniciar();
    ctx().PastaPrograma = pasta.path();
    // Nothing is installed in this folder; the login window is only built and measured, and no
    // login is tried.
    ModuloAcesso acesso(BancoAcesso());
    TFrmSenha login(acesso);
    login.listaUnidades()->addItem("01.01-FUNDO MUNICIPAL DE PREVIDENCIA SOCIAL DOS SERVIDORES DE SOUSA PB");
    // What the window asks of the screen (the test screen is too narrow to
    // grant it).
    const int largura = login.listaUnidades()->fontMetrics().horizontalAdvance(login.listaUnidades()->itemText(0));
    EXPECT_GE(login.listaUnidades()->sizeHint().width(), largura);
    // The window's own hint must be as wide, or the layout would squeeze the list and cut the
    // line.
    EXPECT_GE(login.sizeHint().width(), largura);
}

// The S/N box of the heavy operations, as the operator meets it: an answer
// other than S or N brings the box back with "N" in it, not the answer
// refused, and "Cancelar" leaves the box, answering "N".
TEST(JanelaPadrao, TheSNBoxComesBackWithNAfterAnInvalidAnswerAndCancelLeavesIt)
{
    garantirAplicacao();
    QtInteraction q;
    QStringList mostrados;
    int rodadas = 0;
    QTimer maos;
    // confirmSN() blocks in its own event loop, so this timer plays the operator from inside it,
    // looking every 10 ms for a box to answer.
    QObject::connect(&maos, &QTimer::timeout, [&] {
        auto* caixa = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        // 2000 rounds of 10 ms are about 20 seconds. Past that the test records a failure and
        // rejects the open box instead of waiting on.
        if (++rodadas > 2000) {
            maos.stop();
            ADD_FAILURE() << "the S/N box did not come back";
            if (caixa)
                caixa->reject();
            return;
        }
        // Each box once (a new box may take the address of the one before).
        if (!caixa || caixa->property("vista").toBool() || !caixa->isVisible())
            return;
        caixa->setProperty("vista", true);
        auto* texto = caixa->findChild<QLineEdit*>();
        // Inside a lambda, ASSERT leaves only this timer call, not the test.
        ASSERT_NE(texto, nullptr);
        // Recorded before anything is typed, since the text the box opens with is what is being
        // checked.
        mostrados << texto->text();
        // With the old text selected, typing replaces it; otherwise the answer would be added to
        // the "N".
        texto->selectAll();
        if (mostrados.size() == 1) {
            QTest::keyClicks(texto, QStringLiteral("talvez"));
            QTest::keyClick(texto, Qt::Key_Return);
        } else if (mostrados.size() == 2) {
            QTest::keyClick(caixa, Qt::Key_Escape);
        } else {
            // Cancelled, the box came back: leave it with a valid answer.
            QTest::keyClicks(texto, QStringLiteral("N"));
            // Lets confirmSN() return; the third text recorded then fails the comparison at the
            // end.
            QTest::keyClick(texto, Qt::Key_Return);
        }
    });
    maos.start(10);
    EXPECT_FALSE(
        q.confirmSN(kCaptionSistema, QStringLiteral("Deseja Atualizar os Lançamento Contábeis?"), QStringLiteral("N")));
    maos.stop();
    // Exactly two boxes, and the second opens with "N" and not with the refused "talvez".
    EXPECT_EQ(mostrados, (QStringList{QStringLiteral("N"), QStringLiteral("N")}));
}

// Enter answers a question with its default button: Yes for the usual ones,
// No for those asked where a hurried Yes would start unwanted work.
TEST(JanelaPadrao, EnterTakesTheQuestionsDefaultAnswer)
{
    garantirAplicacao();
    QtInteraction q;
    for (const bool padraoNao : {false, true}) {
        SCOPED_TRACE(padraoNao ? "default No" : "default Yes");
        QString pergunta;
        QTimer::singleShot(0, [&pergunta] {
            if (auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                pergunta = caixa->text();
                // The key goes to the box and not to one of its buttons, so the default button
                // decides the answer.
                QTest::keyClick(caixa, Qt::Key_Return);
            }
        });
        const bool sim = padraoNao
                             ? q.questionDefaultNo(kCaptionSistema, QStringLiteral("Este empenho está LIQUIDADO ? "))
                             : q.question(kCaptionSistema, QStringLiteral("Confirmar a Gravação?"));
        // An empty text means that Return never reached a question, and the answer would prove
        // nothing.
        EXPECT_FALSE(pergunta.isEmpty());
        // Default Yes must give true and default No false, the opposite of padraoNao.
        EXPECT_EQ(sim, !padraoNao);
    }
}
