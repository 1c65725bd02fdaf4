// Every command of the ribbon and every item of the execution screen, pressed
// in the program's main window (every window registered) on a fresh test
// installation with the administrator logged in: each one opens its window
// (closed again at once) or says that it is not available yet. None fails
// and none does nothing.
#include "app/JanelasPrograma.h"
#include "core/Contexto.h"
#include "execution/TelaExecucao.h"
#include "execution/forms/TTelaExecucao.h"
#include "shell/Acesso.h"
#include "shell/AcoesPrincipal.h"
#include "shell/Faixa.h"
#include "shell/Inicio.h"
#include "shell/Login.h"
#include "shell/Sessao.h"
#include "shell/forms/TFrmPrincipal.h"

#include "InstalacaoTeste.h"
#include "ScriptedInteraction.h"

#include <QApplication>
#include <QDate>
#include <QDialog>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTimer>
#include <iostream>

using namespace tavrin;

namespace {

const QString kCpfAdm = "52998224725"; // the test installation's administrator

void garantirAplicacao()
{
    static int argc = 1;
    static char nome[] = "shell_faixa_fumaca_tests";
    static char* argv[] = {nome, nullptr};
    if (!QApplication::instance())
        new QApplication(argc, argv);
}

// Closes every window that an action opens, modal or not, and names them.
class Fechador {
public:
    Fechador()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            antes_.insert(w);
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (QWidget* w = QApplication::activeModalWidget()) {
                abertas_ << nome(w);
                if (auto* d = qobject_cast<QDialog*>(w))
                    d->reject();
                else
                    w->close();
            }
        });
        timer_.start();
    }
    // The windows seen, the ones still open after the action included (closed here).
    QStringList encerrar()
    {
        timer_.stop();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (!antes_.contains(w) && w->isVisible()) {
                abertas_ << nome(w);
                w->close();
            }
        return abertas_;
    }

private:
    static QString nome(QWidget* w)
    {
        return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    }
    QSet<QWidget*> antes_;
    QTimer timer_;
    QStringList abertas_;
};

class FaixaFumaca : public InstalacaoDeTeste {
protected:
    void SetUp() override
    {
        garantirAplicacao();
        InstalacaoDeTeste::SetUp();
        ModuloAcesso m(BancoAcesso());
        test::ScriptedInteraction s;
        ProcessoLogin login(m);
        s.type("2021");
        ASSERT_TRUE(login.confirmar(kCpfAdm, "s3nha"));
        ASSERT_TRUE(login.escolherUnidade(1));
        ASSERT_TRUE(login.abrirUnidade());
        ASSERT_TRUE(CarregarSessao(BancoAno(), QDate::currentDate()));
        ASSERT_EQ(ctx().NivelAcesso, 1);
        // Output folders of the windows that write files, inside the test folder.
        ctx().CaminhoGeracao = pasta.path() + "Saida";
        BancoAno().execute("update TBNOTAS set PCONTAS_TRAVADO = 'N'");
    }
};

} // namespace

TEST_F(FaixaFumaca, EveryRibbonCommandOpensItsWindowOrSaysItIsNotAvailable)
{
    TFrmPrincipal principal;
    registrarJanelasPrograma(principal);
    QStringList indisponiveis;
    for (const ComandoFaixa& c : comandosFaixa()) {
        if (c.acao == "Sair" || abreLista(c))
            continue;
        SCOPED_TRACE(c.acao.toStdString());
        test::ScriptedInteraction s;
        // The commands that ask first: the chart lock is left as it is, the
        // audit log gets its word, the remote support is not installed.
        if (c.acao == "SegurancaPContas")
            s.no();
        else if (c.acao == "Action6")
            s.type("lavrista");
        else if (c.acao == "ActionNovoExercicio")
            s.no(); // the next exercise is not opened here

        Fechador fechador;
        principal.executarAcao(c.acao);
        const QStringList abertas = fechador.encerrar();
        const QStringList mensagens = s.messages();
        if (mensagens.contains(kMsgRotinaIndisponivel)) {
            EXPECT_TRUE(abertas.isEmpty());
            EXPECT_EQ(mensagens.size(), 1) << mensagens.join(" | ").toStdString();
            indisponiveis << c.acao;
            continue;
        }
        if (c.acao == "SegurancaPContas") {
            EXPECT_EQ(s.questions(), QStringList{kMsgBloquearPlano});
        } else if (c.acao == "acPesquisaRelatorios") {
            EXPECT_EQ(mensagens, QStringList{kMsgPesquisaDesabilitada});
        } else if (c.acao == "ActionSuporte") {
            ASSERT_EQ(mensagens.size(), 1);
            EXPECT_TRUE(mensagens[0].startsWith(kMsgSuporteAusente));
        } else if (c.acao == "ActionNovoExercicio") {
            // The window asks before opening the next exercise and closes itself on the answer.
            ASSERT_EQ(s.questions().size(), 1);
            EXPECT_TRUE(s.questions().front().contains(QStringLiteral("Deseja habilitar")))
                << s.questions().front().toStdString();
            for (const test::Shown& v : s.shown())
                EXPECT_NE(v.icon, MsgIcon::Error) << v.text.toStdString();
        } else if (c.acao == "Aut_Empenho") {
            EXPECT_EQ(mensagens, QStringList{kMsgEnteSemControle}); // the unit has no commitment control
        } else {
            // Its window opened, and nothing failed on the way (a failure shows its text).
            EXPECT_FALSE(abertas.isEmpty());
            for (const test::Shown& v : s.shown())
                EXPECT_NE(v.icon, MsgIcon::Error) << v.text.toStdString();
        }
    }
    // What this version does not have yet, for the record of the run.
    std::cout << "Rotina ainda não disponível: " << indisponiveis.join(", ").toStdString() << '\n';
    EXPECT_TRUE(indisponiveis.contains("ActionRotGerenciais"));
    EXPECT_FALSE(indisponiveis.contains("ActionLOAEvoReceita"));
    EXPECT_FALSE(indisponiveis.contains("ActionLOAEvolDespesa"));
}

TEST_F(FaixaFumaca, EveryExecutionScreenItemOpensItsWindowOrSaysItIsNotAvailable)
{
    TFrmPrincipal principal;
    registrarJanelasPrograma(principal);
    QStringList indisponiveis;
    // Modes 1 to 9 show one tab each; the router's tab ("Execução") is never shown.
    for (int modo = 1; modo <= 9; ++modo) {
        const AbaExecucao aba = *abaDoModo(modo);
        if (aba == AbaExecucao::IndicesLegais)
            continue; // its check boxes all run the indices' own routine
        ctx().ModoTelaExecucao = modo;
        TTelaExecucao tela;
        for (const ItemTela& item : itensAba(aba)) {
            SCOPED_TRACE((legendaAba(aba) + " | " + item.legenda).toStdString());
            QRadioButton* r = tela.item(aba, item.legenda);
            ASSERT_NE(r, nullptr);
            // A routine the screen has is tested with the screen's routines; an
            // item the year or level disables cannot be pressed.
            if (!r->isEnabled() || (item.janela.isEmpty() && (TTelaExecucao::temRotina(aba, item.legenda) ||
                                                              item.legenda == kItemHabilitarExecucao)))
                continue;
            test::ScriptedInteraction s;
            r->setChecked(true);
            Fechador fechador;
            tela.botaoOk(aba)->click();
            const QStringList abertas = fechador.encerrar();
            r->setAutoExclusive(false);
            r->setChecked(false);
            r->setAutoExclusive(true);
            if (s.messages().contains(kMsgRotinaIndisponivel)) {
                EXPECT_TRUE(abertas.isEmpty());
                EXPECT_EQ(s.messages().size(), 1) << s.messages().join(" | ").toStdString();
                indisponiveis << item.legenda;
                continue;
            }
            // Its window opened (what it says on a fresh year, such as a missing
            // account, is its own; a failure would have left the click).
            EXPECT_FALSE(abertas.isEmpty());
        }
    }
    std::cout << "Rotina ainda não disponível: " << indisponiveis.join(", ").toStdString() << '\n';
    EXPECT_FALSE(indisponiveis.contains(kItemEmpenho));
}
