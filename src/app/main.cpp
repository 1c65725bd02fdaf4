#include "app/JanelasPrograma.h"
#include "accounting/lancamentos/RegistroLancamentos.h"
#include "accounting/msc/RegistroMSC.h"
#include "core/Contexto.h"
#include "core/Interaction.h"
#include "core/TerminoPorSinal.h"
#include "core/forms/QtInteraction.h"
#include "core/forms/TraducaoQt.h"
#include "db/SinaisCliente.h"
#include "kit/forms/Aplicacao.h"
#include "shell/Acesso.h"
#include "shell/Bancos.h"
#include "shell/Inicio.h"
#include "shell/InstanciaUnica.h"
#include "shell/Login.h"
#include "shell/PrimeiraInstalacao.h"
#include "shell/Sessao.h"
#include "shell/forms/TFrmEspera.h"
#include "shell/forms/FrmNovaInstalacao.h"
#include "shell/forms/TFrmPrincipal.h"
#include "shell/forms/TFrmSenha.h"
#include "shell/forms/TFrmSelecaoGrupoTrabalho.h"
#include "shell/forms/TFrmCadSenha.h"
#include "shell/forms/TFrmCadUnidadeTrabalho.h"
#include "shell/forms/TFrmEntidadesParticipantesDoExercicio.h"

#include <QApplication>
#include <QDate>
#include <QDesktopServices>
#include <QScreen>
#include <QUrl>

using namespace tavrin;

namespace {

// An administrator's window of the login, over the access database.
template <class Janela>
std::function<void()> janelaAdministrador(ModuloAcesso& acesso, QWidget* dono)
{
    return [&acesso, dono] {
        if (!BancoAcesso().connected())
            acesso.conectar();
        Janela janela(BancoAcesso(), dono);
        if (janela.iniciar())
            janela.exibir();
    };
}

} // namespace

int main(int argc, char** argv)
{
    // An error inside any window's handler becomes a message; the window stays open.
    Aplicacao app(argc, argv);
    // SIGTERM or SIGINT ends every event loop, and main() leaves as when the
    // main window closes; whichever way it leaves, the session ends here.
    TerminoPorSinal termino;
    db::deixarSinaisAoPrograma();
    FimDeSessao fimDeSessao;
    QApplication::setApplicationName(kTituloAplicacao);
    instalarTraducaoQt(app);
    QtInteraction interaction;
    setInteraction(&interaction);
    ctx().iniciar();
    // A data folder other than the program's (a server installation, tests).
    if (const QString pasta = qEnvironmentVariable("TAVRIN_PASTA"); !pasta.isEmpty())
        ctx().PastaPrograma = comBarraFinal(pasta);

    InstanciaUnica instancia(QStringLiteral("tavrin-") + kTituloAplicacao);
    if (!instancia.tornarPrincipal()) {
        ui().message(kCaptionEmExecucao, kMsgEmExecucao, MsgIcon::None);
        return 0;
    }

    TFrmPrincipal principal;
    DefinirEscolhaGrupoTrabalho(
        [&principal](const QStringList& linhas) { return TFrmSelecaoGrupoTrabalho::escolher(linhas, &principal); });
    registrarJanelasPrograma(principal);
    registrarLancamentosContabeis(BancoAno());
    registrarArquivosMSC(BancoAno());
    // A later start asks for this window: the main one, or the login (or
    // any modal window) still in front of it.
    QObject::connect(&instancia, &InstanciaUnica::ativacaoSolicitada, &principal, [&principal] {
        QWidget* janela = QApplication::activeModalWidget();
        if (!janela)
            janela = &principal;
        if (!janela->isVisible())
            return;
        if (janela->isMinimized())
            janela->showNormal();
        janela->raise();
        janela->activateWindow();
    });

    ctx().TerminalService = LerTerminalService();
    ctx().ServidorBanco.clear();
    ctx().LoginConfirmado = false;

    if (InstalacaoAusente()) {
        if (!ui().question(kCaptionInstalacao, kMsgOferecerInstalacao))
            return 0;
        FrmNovaInstalacao instalacao;
        if (instalacao.exec() != QDialog::Accepted)
            return 0;
    }
    if (!VerificarVersao([](const QString& pagina) { QDesktopServices::openUrl(QUrl(pagina)); }))
        return 0;

    {
        BancoAcesso().disconnect();
        ModuloAcesso acesso(BancoAcesso());
        TFrmSenha login(acesso);
        login.definirCpf(CpfDaLinhaDeComando(QCoreApplication::arguments()));
        login.abrirCadastroSenhas = janelaAdministrador<TFrmCadSenha>(acesso, &login);
        login.abrirCadastroUnidade = janelaAdministrador<TFrmCadUnidadeTrabalho>(acesso, &login);
        login.abrirEntidadesExercicio = janelaAdministrador<TFrmEntidadesParticipantesDoExercicio>(acesso, &login);
        if (login.exec() != QDialog::Accepted || !ctx().LoginConfirmado)
            return 0;
    }

    if (!CarregarSessao(BancoAno(), QDate::currentDate(), CallbackEspera()))
        return 0;

    interaction.setParent(&principal);
    principal.atualizarTela();
    if (const QScreen* tela = QGuiApplication::primaryScreen())
        principal.setGeometry(tela->availableGeometry());
    principal.showMaximized();
    // A signal that came while no event loop ran has not ended one yet.
    const int r = termino.recebido() ? 0 : app.exec();
    interaction.setParent(nullptr);
    return r;
}
