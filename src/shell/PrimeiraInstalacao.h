#pragma once
// A first installation: with no access database in the program folder, the
// program offers to create one with its first administrator and first work
// unit, and that unit's year database copied from the model. One form
// gathers every field; ConferirInstalacao checks them all at once (each
// refusal names its field) and CriarInstalacao makes everything.
//
// A stop at any moment (power cut, kill) leaves either no installation, so
// that the next start offers it again, or a whole one: the access database
// is built under a temporary name and put in place last, once the
// administrator, the unit and the year database are complete.
#include <QList>
#include <QString>
#include <functional>

namespace tavrin {

inline const QString kCaptionInstalacao = QStringLiteral("Nova Instalação");
inline const QString kMsgOferecerInstalacao =
    QStringLiteral("Não há uma instalação do TAVRIN nesta pasta. Deseja criar uma nova instalação?");
inline const QString kMsgInstalacaoCriada =
    QStringLiteral("Instalação criada. Entre no sistema com o CPF e a senha do administrador.");
inline const QString kMsgInstalacaoFalhou = QStringLiteral("Não foi possível criar a instalação: ");

// Widths of the access-database columns the fields go into.
inline constexpr int kTamanhoNomeOperador = 15; // OPERACAO.NOME
inline constexpr int kTamanhoPrefeitura = 60;   // ACESSO.PREFEITURA
inline constexpr int kTamanhoMunicipio = 30;    // ACESSO.MUNICIPIO

inline const QString kMsgNomeAdministrador = QStringLiteral("Informe o nome do administrador (de 4 a 15 caracteres).");
inline const QString kMsgInstalacaoCpfInvalido = QStringLiteral("CPF inválido!");
inline const QString kMsgSenhaTamanho = QStringLiteral("Informe uma senha de 1 a 11 caracteres.");
inline const QString kMsgSenhasDiferentes = QStringLiteral("As senhas não conferem.");
inline const QString kMsgPrefeitura = QStringLiteral("Informe o nome da unidade de trabalho (até 60 caracteres).");
inline const QString kMsgMunicipio = QStringLiteral("Informe o município (até 30 caracteres).");
inline const QString kMsgEstado = QStringLiteral("Escolha o estado.");
inline const QString kMsgPastaDados = QStringLiteral("Informe a pasta de dados da unidade.");
inline const QString kMsgAnoInstalacao = QStringLiteral("Informe um exercício de 2018 a 2021.");

struct DadosInstalacao {
    QString nomeAdministrador;
    QString cpf; // digits, a mask's dots and dash are ignored
    QString senha;
    QString confirmacao;
    QString prefeitura;
    QString municipio;
    QString estado; // one of EstadosBrasileiros()
    QString pastaDados;
    QString ano; // "2018" to "2021"
};

enum class CampoInstalacao { Nome, Cpf, Senha, Confirmacao, Prefeitura, Municipio, Estado, PastaDados, Ano };

struct ErroInstalacao {
    CampoInstalacao campo;
    QString mensagem;
    friend bool operator==(const ErroInstalacao&, const ErroInstalacao&) = default;
};

// Every field checked; empty when all may be used.
QList<ErroInstalacao> ConferirInstalacao(const DadosInstalacao& d);

// True when this installation has no access database of its own (none
// beside the program, no server and no server folder configured).
bool InstalacaoAusente();

// The steps of CriarInstalacao, in order; `aposPasso` is told each one as
// it ends.
enum class PassoInstalacao { Modelo, BancoAcesso, BancoAno, Operador, Concluida };

// Creates everything from checked data. Throws on failure, leaving nothing
// of its own behind. A year database already at the unit's place (left by
// a stopped installation, or data of an earlier one) is kept and used,
// never overwritten. `espera` shows or hides the wait form around the work.
void CriarInstalacao(const DadosInstalacao& d, const std::function<void(bool)>& espera = {},
                     const std::function<void(PassoInstalacao)>& aposPasso = {});

// The form's "Criar": runs CriarInstalacao and says how it went. True when
// the installation was made.
bool InstalarComMensagens(const DadosInstalacao& d, const std::function<void(bool)>& espera = {});

} // namespace tavrin
