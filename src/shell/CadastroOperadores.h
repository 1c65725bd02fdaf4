#pragma once
// The logic of TFrmCadSenha: the operators of the access database
// (OPERACAO) and the work units each may open (ACESSO_OPERADOR). Opened by
// an administrator from the login as a full register, or for an operator who
// entered by user name without a CPF (UsuarioSemCpf), who may only complete
// his own row.
//
// Passwords are written only as their hash (SENHA_HASH; SENHA stays empty)
// and are never read back: altering an operator with the password field left
// empty keeps his password.
//
//   CadastroOperadores c(BancoAcesso());
//   if (!c.abrir()) return;       // not an administrator
//   c.incluir(); c.sairCpf(cpf); c.gravar(dados, idsDasUnidades);
#include "db/Dataset.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <optional>

namespace tavrin {

namespace db {
class Database;
}

inline const QString kMsgPreenchaCampos = QStringLiteral("Preencha todos os campos corretamente.");
inline const QString kMsgConfirmaGravacaoUsuario = QStringLiteral("Confirmar a Gravação deste Usuário?");
inline const QString kMsgUsuarioCadastrado = QStringLiteral("Usuário já Cadastrado no Sistema...");
inline const QString kMsgErroPermissoesUsuario =
    QStringLiteral("Erro ao tentar gravar as permissões de acesso do usuário!");
inline const QString kMsgConfirmaDelecaoUsuario = QStringLiteral("Confirma a Deleção deste Usuário?");
inline const QString kMsgCpfNaoInformado = QStringLiteral("CPF não informado!");
inline const QString kMsgCpfIncorreto = QStringLiteral("CPF Incorreto!");
inline const QString kMsgCpfJaCadastrado = QStringLiteral("Esse CPF já está cadastrado!");
inline const QString kMsgNivelIncorporacao =
    QStringLiteral("Esta opção só deverá ser selecionado se o usuário estiver trabalhando em uma base INCORPORADA!");
inline const QString kMsgExcluirProprioUsuario = QStringLiteral("Você não pode excluir o seu próprio usuário.");
inline const QString kMsgUltimoAdministrador =
    QStringLiteral("O sistema precisa de pelo menos um operador com nível Administrador.");

// What "&Gravar" asks of each field, in the window's order; a refusal names
// the first one at fault after kMsgPreenchaCampos (msgCampoRecusado).
inline constexpr int kTamanhoUsuario = 4;     // OPERACAO.USUARIO, exactly
inline constexpr int kMinimoNomeOperador = 4; // NOME: more than 3 characters
inline const QString kCampoUsuario = QStringLiteral("Usuário (4 caracteres)");
inline const QString kCampoSenha = QStringLiteral("Senha (de 5 a 11 caracteres)");
inline const QString kCampoNome = QStringLiteral("Nome (de 4 a 15 caracteres)");
inline const QString kCampoCpf = QStringLiteral("CPF");
inline const QString kCampoNivel = QStringLiteral("Nível de Usuário");
inline const QString kCampoGrupos = QStringLiteral("Acessar Grupos de Trabalho ESPECÍFICO (até 20 caracteres)");

// The user name an operator of name `nome` gets where nobody types one (the
// first administrator of an installation): the first four characters of
// the name that are no blank, in capitals ("Ana Teste" gives "ANAT"), with
// the CPF's first digits after a name of fewer; the operators' register
// accepts it as it is.
QString UsuarioDoNome(const QString& nome, const QString& cpf);

// The seven operator levels, by value 1..7.
const QStringList& NiveisOperador();
// The two permission options (values 0 and 1).
const QStringList& PermissoesOperador();

// What the maintenance page holds.
struct DadosOperador {
    QString usuario; // USUARIO, 4 characters
    QString senha;   // typed password; empty while altering keeps the current one
    QString nome;
    QString cpf; // 11 digits
    QString email;
    int acesso = 1; // level 1..7
    int permissao = 1;
    QString gruposTrabalho; // GRUPO_TRAB_ESPECIFICO
};

class CadastroOperadores {
public:
    enum class Modo { Lista, Inclusao = 1, Alteracao = 2 };
    using Unidade = QPair<int, QString>; // ACESSO.ID, "ID-PREFEITURA"

    explicit CadastroOperadores(db::Database& acesso);
    ~CadastroOperadores();

    // The operators (without passwords), ordered by NOME.
    db::Dataset& operadores() { return operadores_; }
    Modo modo() const { return modo_; }
    // Only completing one's own CPF (level, permission, user name, units and
    // groups stay as they are).
    bool somenteCpf() const { return !semCpf_.isEmpty(); }

    // FormShow. False when the working context's operator may not use the
    // register (neither an administrator nor the operator without a CPF).
    bool abrir();
    void pesquisarCpf(const QString& digitos);
    void pesquisarNome(const QString& texto);

    // "&Incluir" and "&Alterar": the values the maintenance page starts with.
    DadosOperador incluir();
    DadosOperador alterar();
    void cancelar();

    // Units the operator may open and the others, as the two lists show them.
    const QList<Unidade>& entesDisponiveis() const { return disponiveis_; }
    const QList<Unidade>& entesDoOperador() const { return doOperador_; }

    // Leaving the CPF field. True when valid and nobody else's.
    bool sairCpf(const QString& cpf);
    bool cpfValido() const { return cpfValido_; }
    // Choosing a level in the maintenance page (level 7 warns).
    void nivelEscolhido(int nivel);

    // "&Gravar" with the units of the right-hand list. True when written.
    bool gravar(const DadosOperador& dados, const QList<int>& unidades);
    // "&Excluir" of the current row.
    bool excluir();

private:
    void carregarEntes(const QString& cpf);
    bool verificarCpfOperador(const QString& cpf);
    int administradoresAlem(const QString& usuario, const QString& cpf);
    bool posicionar(const QString& usuario);
    void recarregar(const QString& sql, const QString& parametro = {}, const QString& valor = {});

    db::Database& banco_;
    db::Dataset operadores_;
    Modo modo_ = Modo::Lista;
    QString semCpf_;
    QString cpfOriginal_;
    QString usuarioOriginal_;
    int nivelOriginal_ = 0;
    bool cpfValido_ = false;
    QList<Unidade> disponiveis_, doOperador_;
};

} // namespace tavrin
