#pragma once
// What the ribbon commands of the main window do, without the windows: the
// level gate of each action, its guards (chart-of-accounts lock, audit-log
// word, backup competência, commitment control, PCASP links, remote support)
// and the hand-over values it leaves in the working context. The window an
// action opens is handed to `abrir`, which the main window fills.
//
//   AcoesPrincipal acoes(BancoAno());
//   acoes.abrir = [](const ComandoFaixa& c, const QString& janela) { ... };
//   acoes.executar("ActionAtualizacao");
#include "shell/Faixa.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace tavrin {

namespace db {
class Database;
}

inline const QString kMsgPlanoBloqueado = QStringLiteral("Plano de Contas Bloqueado para edição");
inline const QString kMsgBloquearPlano = QStringLiteral(
    "O Plano de Contas estar desbloqueado. Em caso de bloqueio o mesmo não poderá ser editado até o desbloqueio.\r"
    "Deseja bloquear o Plano de Contas?");
inline const QString kMsgDesbloquearPlano = QStringLiteral("O Plano de Contas estar bloqueado.\rVocê entende o risco "
                                                           "de desbloquea-lo.\rDeseja desbloaquear o Plano de Contas?");
inline const QString kCaptionSenha = QStringLiteral("SENHA");
inline const QString kPromptSenhaPlano = QStringLiteral(" Digite a senha para bloqueio/desbloqueio:");
inline const QString kMsgSenhaInvalida = QStringLiteral("Senha inválida.");
inline const QString kMsgEnteSemControle = QStringLiteral("Este Ente não está habilitado para fazer esse controle.");
inline const QString kMsgSelecioneCompetencia = QStringLiteral("Selecione a Competência!");
inline const QString kCaptionLogSistema = QStringLiteral("Log do Sistema");
inline const QString kPromptSenhaAutorizacao = QStringLiteral("Senha de Autorização");
inline const QString kMsgSemAcessoFuncionalidade = QStringLiteral("Você não possui acesso a esta funcionalidade.");
inline const QString kMsgPesquisaDesabilitada = QStringLiteral("Está opção está temporariamente desabilitada.");
inline const QString kMsgSuporteAusente =
    QStringLiteral("O programa de suporte da Quintaleva ainda não foi instalado nesta máquina.");
inline const QString kMsgSuporteContinuar = QStringLiteral(
    "Para ter acesso ao suporte da Quintaleva, este programa será minimizado e após alguns instantes o programa do "
    "suporte será iniciado.\r\rDeseja continuar?");

class AcoesPrincipal {
public:
    explicit AcoesPrincipal(db::Database& banco) : banco_(banco) {}

    // Opens `janela` (a class name) for the command, with the command's data
    // modules.
    std::function<void(const ComandoFaixa& comando, const QString& janela)> abrir;
    // Whether the window of a class name is built (the main window answers
    // from its registrations). A command whose window is not built, or that
    // has neither a window nor a routine of its own, says so with
    // kMsgRotinaIndisponivel instead of doing nothing. Empty: every window
    // counts as built.
    std::function<bool(const QString& janela)> janelaDisponivel;
    // Starts a program with an argument vector (no shell); false when it did
    // not start. The default uses QProcess.
    std::function<bool(const QString& programa, const QStringList& argumentos)> iniciarPrograma;
    // Minimizes the application before the remote-support program starts.
    std::function<void()> minimizar;

    // Runs the action `acao` of the ribbon for the working context's
    // operator. True when it handed a window to `abrir` (or, for the remote
    // support, started the program).
    bool executar(const QString& acao);
    // Whether the command does something in this version: a routine of its
    // own (the chart lock, the report search notice, the remote support), a
    // drop-down it opens, or a window that is built.
    bool disponivel(const ComandoFaixa& c) const;
    // The window the command opens for the working context (the education
    // form of the year); empty when it opens none.
    static QString janelaDoComando(const ComandoFaixa& c);

    // The remote-support executable: setting "Suporte/Programa" in the
    // program folder ("SuporteQuintaleva" by default).
    static QString programaSuporte();

private:
    bool executarComando(const ComandoFaixa& c);
    bool planoDeContasLiberado();
    void segurancaPlanoContas();
    bool controleEmpenhoHabilitado();
    void copiarAnosPlanejamento();
    bool suporte();

    db::Database& banco_;
};

} // namespace tavrin
