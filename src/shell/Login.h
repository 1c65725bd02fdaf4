#pragma once
// The login: version check, operator authentication by CPF and password,
// the exercise year, the list of work units enabled for that year and
// operator, and the opening of the chosen unit's year database. The login
// window calls these in the order its buttons allow.
#include "shell/Acesso.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace tavrin {

inline const QString kAnoMinimo = QStringLiteral("2018");
// The login reaches the year the rollover opens; a first installation
// still creates the years up to 2021.
inline const QString kAnoMaximo = QStringLiteral("2022");
inline const QString kAnoMaximoInstalacao = QStringLiteral("2021");
inline const QString kMsgAnoAbaixo =
    QStringLiteral("Esta versão só estar disponível para os exercícios aparti de 2018.");
inline const QString kMsgAnoAcima = QStringLiteral("Esta versão só estar disponível até o exercício de 2022.");
inline const QString kMsgOperadorInvalido = QStringLiteral("Operador e/ou SENHA inválidos !");
inline const QString kCaptionLogin = QStringLiteral("Acesso e Seleção da Unidade de Trabalho");
// The access database could not be reached: the error and the server tried.
inline const QString kMsgNaoConectou = QStringLiteral("não conectou %1\rServidor: %2");

inline const QString kCaptionAno = QStringLiteral("COMPETÊNCIA ");
inline const QString kMsgSelecioneUnidade = QStringLiteral("Selecione uma unidade de trabalho!");
inline const QString kMsgUnidadeNaoLocalizada = QStringLiteral("UNIDADE DE TRABALHO não Localizada !");
// The year database of the chosen unit did not open: which file, and why.
inline const QString kMsgBancoNaoAbriu =
    QStringLiteral("Não foi possível abrir o banco de dados do exercício:\r%1\r\rMotivo: %2");
// The message of a year database that did not open (`motivo`: why): the
// file and the reason when the file is there (damaged, or refused by the
// check of a year left in use) or `conectou` and failed at its first read;
// empty for a file that is missing, whose message is another.
QString MsgBancoNaoAbriu(const QString& arquivo, const QString& motivo, bool conectou);
// The password field and every password the program stores: at most this long.
inline constexpr int kTamanhoMaximoSenha = 11;

// Asks the exercise year: an answer that is not four characters long is
// asked again at once; then, until it lies between 2018 and 2021, the
// range message is shown and the year asked again. The box proposes
// `proposto` (a year the operator's units have), else the latest year the
// program takes; a cancelled box answers what it proposed.
QString PerguntarAnoExercicio(const QString& proposto = {});

// The first command-line argument when it has exactly eleven characters.
QString CpfDaLinhaDeComando(const QStringList& argumentos);

// Compares the published version with this one. False when the program
// must end (an update is required; the message was shown and `abrirPagina`
// called). Runs only when an address is configured; any failure to check
// lets the program go on.
bool VerificarVersao(const std::function<void(const QString&)>& abrirPagina);

class ProcessoLogin {
public:
    explicit ProcessoLogin(ModuloAcesso& acesso) : acesso_(acesso) {}

    QString cabecalho() const;

    // "OK": connects and upgrades the access database, checks the operator,
    // asks the year and builds the unit list (a list of one unit comes with
    // that unit chosen). True when accepted.
    bool confirmar(const QString& cpf, const QString& senha);
    // The access database could not be reached or upgraded: the program ends.
    bool encerrar() const { return encerrar_; }
    bool senhaAceita() const { return senhaAceita_; }
    bool administrador() const { return administrador_; }
    const QList<ItemUnidade>& unidades() const { return unidades_; }

    // A unit of the list chosen, by its ID (nullopt: nothing chosen).
    bool escolherUnidade(std::optional<int> id);
    bool unidadeEscolhida() const { return unidadeEscolhida_; }
    // "Terminal Service", the server name or "Acesso Local"; "..." before a choice.
    const QString& rotuloCaminho() const { return rotulo_; }

    // Opens the chosen unit. True when it opened (the login may close).
    // A year database that cannot be opened is named with the reason, and
    // the unit is to be chosen again.
    bool abrirUnidade();

    // Called with true before and false after the connections, which may
    // wait for a slow server (the window shows a wait cursor).
    std::function<void(bool)> ocupado = [](bool) {};

    // Shown by the login for an operator who entered by user name without a
    // CPF registered; the operators form is opened from here.
    std::function<void()> abrirCadastroSenhas = [] {};

private:
    void montarLista();
    // The unit did not open: `motivo` names a damaged file, empty for a
    // missing one.
    void naoAbriu(const QString& motivo);
    QString rotuloServidor() const;

    ModuloAcesso& acesso_;
    bool encerrar_ = false;
    bool senhaAceita_ = false;
    bool administrador_ = false;
    bool unidadeEscolhida_ = false;
    std::optional<ItemUnidade> escolhida_;
    QString rotulo_ = QStringLiteral("...");
    QList<ItemUnidade> unidades_;
};

} // namespace tavrin
