/*
 * Keeps the operators in OPERACAO and the work units each may open in ACESSO_OPERADOR. The dataset
 * serves to list, search and position; changes go through the SQL statements below, inside
 * transactions. incluir or alterar sets modo_, remembers the original user name, CPF and level,
 * and fills the two unit lists; sairCpf then leaves its verdict on the CPF in cpfValido_, and
 * gravar depends on all of these. An operator whom abrir finds without a CPF is held to his own
 * row: searches and deletion do nothing for him.
 */
#include "shell/CadastroOperadores.h"

#include "core/Contexto.h"
#include "core/CpfCnpj.h"
#include "core/Funcoes.h"
#include "core/Interaction.h"
#include "db/Database.h"
#include "db/Query.h"
#include "kit/CampoRecusado.h"
#include "shell/Acesso.h"
#include "shell/Backup.h"
#include "shell/Login.h"
#include "shell/Senha.h"

#include <algorithm>

namespace tavrin {

namespace {

// Shared by the three selects, so the full list and both searches bring the same fields. It must
// stay above them, since constants in one file are initialised in the order written. The password
// columns are not fetched.
const QString kColunas = QStringLiteral("USUARIO, ACESSO, CPF, NOME, PERMISSAO, EMAIL, GRUPO_TRAB_ESPECIFICO");
const QString kSqlOperadores = QStringLiteral(R"(select %1 from OPERACAO order by NOME)").arg(kColunas);
const QString kSqlPorCpf = QStringLiteral(R"(select %1 from OPERACAO where CPF like :cpf order by CPF)").arg(kColunas);
const QString kSqlPorNome =
    QStringLiteral(R"(select %1 from OPERACAO where NOME like :nome order by NOME)").arg(kColunas);
const QString kSqlUnidadesOperador = QStringLiteral(R"(select ID, PREFEITURA from ACESSO order by ID, CODIGO)");
const QString kSqlEntesDoCpf =
    QStringLiteral(R"(select ENTIDADE from ACESSO_OPERADOR where CPF_OPERADOR = :cpf order by ENTIDADE)");
// With an empty original, as during an inclusion, no row that has a CPF is left out and any holder
// of the number counts.
const QString kSqlCpfDeOutro = QStringLiteral(R"(select count(*) from OPERACAO where CPF = :cpf and CPF <> :original)");
// A row is known by its user name and CPF together. coalesce makes a null CPF equal to the empty
// text the program holds for it; without it that row would not be recognised as the operator's
// own.
const QString kSqlUsuarioDeOutro = QStringLiteral(
    R"(select count(*) from OPERACAO where USUARIO = :usuario
       and not (USUARIO = :uorig and coalesce(CPF, '') = :cpforig))");
// Counts the level 1 operators other than the one given, under the same pair of keys.
const QString kSqlAdministradoresAlem = QStringLiteral(
    R"(select count(*) from OPERACAO where ACESSO = 1
       and not (USUARIO = :usuario and coalesce(CPF, '') = :cpf))");
// SENHA is written empty: the password is stored only as the hash in SENHA_HASH.
const QString kSqlInserir = QStringLiteral(
    R"(insert into OPERACAO (USUARIO, ACESSO, CPF, NOME, PERMISSAO, SENHA, EMAIL, GRUPO_TRAB_ESPECIFICO, SENHA_HASH)
       values (:usuario, :acesso, :cpf, :nome, :permissao, '', :email, :grupos, :hash))");
// Found by the original user name and CPF, because the statement may replace both.
const QString kSqlAlterar = QStringLiteral(
    R"(update OPERACAO set USUARIO = :usuario, ACESSO = :acesso, CPF = :cpf, NOME = :nome, PERMISSAO = :permissao,
       EMAIL = :email, GRUPO_TRAB_ESPECIFICO = :grupos
       where USUARIO = :uorig and coalesce(CPF, '') = :cpforig)");
// Runs after kSqlAlterar in the same transaction, so it looks for the row under the new user name
// and CPF.
const QString kSqlAlterarSenha =
    QStringLiteral(R"(update OPERACAO set SENHA = '', SENHA_HASH = :hash where USUARIO = :usuario and CPF = :cpf)");
const QString kSqlApagarEntes = QStringLiteral(R"(delete from ACESSO_OPERADOR where CPF_OPERADOR = :cpf)");
const QString kSqlInserirEnte =
    QStringLiteral(R"(insert into ACESSO_OPERADOR (ENTIDADE, CPF_OPERADOR) values (:id, :cpf))");
const QString kSqlExcluir =
    QStringLiteral(R"(delete from OPERACAO where USUARIO = :usuario and coalesce(CPF, '') = :cpf)");

QString linhaUnidade(int id, const QString& prefeitura)
{
    return IdDuasCasas(id) + u'-' + prefeitura.trimmed();
}

} // namespace

// Suggests a user name from the letters of the name without blanks, in capitals, filled up with
// CPF digits when the name is short. With a size of four, "Ana Braz" gives "ANAB", and "Jo" with a
// CPF starting 123 gives "JO12". When both run out the result is shorter, and gravar refuses it.
QString UsuarioDoNome(const QString& nome, const QString& cpf)
{
    QString usuario;
    for (const QChar c : nome.toUpper())
        if (!c.isSpace() && usuario.size() < kTamanhoUsuario)
            usuario += c;
    for (const QChar c : SomenteDigitos(cpf))
        if (usuario.size() < kTamanhoUsuario)
            usuario += c;
    return usuario;
}

// Seven names for the levels 1 to 7 that gravar accepts, so the order matters. The list is built
// on the first call and lives until the program ends, which keeps the returned reference valid.
const QStringList& NiveisOperador()
{
    static const QStringList n = {QStringLiteral("Administrador"),
                                  QStringLiteral("Avançado"),
                                  QStringLiteral("Orçametário"),
                                  QStringLiteral("Financeiro"),
                                  QStringLiteral("Orçamentário/Financeiro"),
                                  QStringLiteral("Consulta"),
                                  QStringLiteral("Orçament./Financ. INCORPORAÇÂO")};
    return n;
}

const QStringList& PermissoesOperador()
{
    static const QStringList p = {QStringLiteral("Sem acesso a copiar histórico"),
                                  QStringLiteral("Acesso a copiar histórico")};
    return p;
}

// Declares the same columns that kColunas selects; a column added to one belongs in the other too.
// The database must outlive this object.
CadastroOperadores::CadastroOperadores(db::Database& acesso)
    : banco_(acesso), operadores_(QStringLiteral("tbOperacao"), &acesso, kSqlOperadores)
{
    operadores_.addField(QStringLiteral("USUARIO"), db::FieldType::String, 4).setLabel(QStringLiteral("Usuário"));
    operadores_.addField(QStringLiteral("NOME"), db::FieldType::String, 15).setLabel(QStringLiteral("Nome"));
    operadores_.addField(QStringLiteral("CPF"), db::FieldType::String, 11).setLabel(QStringLiteral("CPF"));
    operadores_.addField(QStringLiteral("ACESSO"), db::FieldType::Integer).setLabel(QStringLiteral("Nível"));
    operadores_.addField(QStringLiteral("PERMISSAO"), db::FieldType::Integer).setLabel(QStringLiteral("Permissão"));
    operadores_.addField(QStringLiteral("EMAIL"), db::FieldType::String, 150).setLabel(QStringLiteral("E-mail"));
    operadores_.addField(QStringLiteral("GRUPO_TRAB_ESPECIFICO"), db::FieldType::String, 20)
        .setLabel(QStringLiteral("Grupos"));
}

CadastroOperadores::~CadastroOperadores() = default;

// Looks by user name alone and returns false when the loaded rows do not have it, as can happen
// after a search.
bool CadastroOperadores::posicionar(const QString& usuario)
{
    return operadores_.locate(QStringLiteral("USUARIO"), {usuario});
}

// The parameters are cleared before the new select, so that the value of an earlier search does
// not linger when the full list, which takes none, is loaded. An empty parametro means a select
// without parameters.
void CadastroOperadores::recarregar(const QString& sql, const QString& parametro, const QString& valor)
{
    operadores_.close();
    operadores_.clearParams();
    if (!parametro.isEmpty())
        operadores_.setParam(parametro, valor);
    operadores_.reopen(sql);
}

// Lets in two kinds of operator: one without a CPF, whatever his level, and one of access level 1.
bool CadastroOperadores::abrir()
{
    semCpf_ = ctx().UsuarioSemCpf;
    if (semCpf_.isEmpty() && ctx().NivelAcesso != 1) {
        ui().error(kMsgSemPermissao);
        return false;
    }
    recarregar(kSqlOperadores);
    modo_ = Modo::Lista;
    if (!semCpf_.isEmpty()) {
        // The operator without a CPF sees and alters his own row only.
        if (!posicionar(semCpf_))
            return false;
        // Called for what it leaves behind, namely the mode, the original keys and the unit lists;
        // the data it returns is not used here.
        alterar();
    }
    return true;
}

// Finds the digits anywhere in the CPF, with or without the mask: "456.7" searches for "%4567%".
// Without digits the pattern is "%%", which matches every row that has a CPF.
void CadastroOperadores::pesquisarCpf(const QString& digitos)
{
    if (somenteCpf())
        return;
    recarregar(kSqlPorCpf, QStringLiteral("cpf"), u'%' + SomenteDigitos(digitos) + u'%');
}

void CadastroOperadores::pesquisarNome(const QString& texto)
{
    if (somenteCpf())
        return;
    // Put in capitals because gravar stores names that way.
    recarregar(kSqlPorNome, QStringLiteral("nome"), u'%' + texto.toUpper() + u'%');
}

// Splits the work units into those the CPF has and those it could still be given. If the CPF holds
// 1 and 3 out of 1, 2 and 3, doOperador_ gets 1 and 3 and disponiveis_ gets 2. With an empty CPF
// all go to disponiveis_.
void CadastroOperadores::carregarEntes(const QString& cpf)
{
    disponiveis_.clear();
    doOperador_.clear();
    QList<int> doCpf;
    if (!cpf.isEmpty()) {
        db::Query q(banco_);
        q.setSql(kSqlEntesDoCpf);
        q.bind("cpf", cpf);
        q.open();
        for (; !q.eof(); q.next())
            doCpf << q.field("ENTIDADE").asInt();
    }
    db::Query u(banco_);
    u.setSql(kSqlUnidadesOperador);
    u.open();
    for (; !u.eof(); u.next()) {
        const int id = u.field("ID").asInt();
        const Unidade linha{id, linhaUnidade(id, u.field("PREFEITURA").asString())};
        (doCpf.contains(id) ? doOperador_ : disponiveis_) << linha;
    }
}

// Clearing the originals matters as much as the mode: with them empty the duplicate checks leave
// no row out and gravar has no earlier units to delete. cpfValido_ starts false, so the CPF has to
// pass sairCpf before the save.
DadosOperador CadastroOperadores::incluir()
{
    modo_ = Modo::Inclusao;
    cpfOriginal_.clear();
    usuarioOriginal_.clear();
    nivelOriginal_ = 0;
    cpfValido_ = false;
    carregarEntes(QString());
    DadosOperador d;
    d.acesso = 1;
    d.permissao = 1;
    return d;
}

DadosOperador CadastroOperadores::alterar()
{
    DadosOperador d;
    // With no row under the cursor the caller gets default data and the mode does not change.
    if (operadores_.isEmpty())
        return d;
    modo_ = Modo::Alteracao;
    d.usuario = operadores_.value(QStringLiteral("USUARIO")).asString().trimmed();
    d.nome = operadores_.value(QStringLiteral("NOME")).asString().trimmed();
    d.cpf = operadores_.value(QStringLiteral("CPF")).asString().trimmed();
    d.email = operadores_.value(QStringLiteral("EMAIL")).asString();
    d.acesso = operadores_.value(QStringLiteral("ACESSO")).asInt();
    d.permissao = operadores_.value(QStringLiteral("PERMISSAO")).asInt();
    d.gruposTrabalho = operadores_.value(QStringLiteral("GRUPO_TRAB_ESPECIFICO")).asString().trimmed();
    // Kept apart from d, which the window may change: the update, the duplicate checks and the
    // last-administrator check all need the values as stored.
    cpfOriginal_ = d.cpf;
    usuarioOriginal_ = d.usuario;
    nivelOriginal_ = d.acesso;
    cpfValido_ = false;
    if (somenteCpf()) {
        // The operator types his own name in place of the installation's "ADMIN".
        if (d.nome == QStringLiteral("ADMIN"))
            d.nome.clear();
    } else {
        // Checks the stored CPF at once, so that it can be saved again without being retyped. This
        // has to come after modo_ and cpfOriginal_ are set; otherwise the operator's own row would
        // count as a duplicate.
        sairCpf(d.cpf);
    }
    carregarEntes(d.cpf);
    return d;
}

void CadastroOperadores::cancelar()
{
    modo_ = Modo::Lista;
}

bool CadastroOperadores::verificarCpfOperador(const QString& cpf)
{
    // While including every existing row counts; while altering, every row but his own.
    const QString original = modo_ == Modo::Alteracao ? cpfOriginal_ : QString();
    if (banco_.value(kSqlCpfDeOutro, {{"cpf", cpf}, {"original", original}}).asInteger() > 0) {
        ui().warning(kMsgCpfJaCadastrado, kCaptionSistema);
        return false;
    }
    return true;
}

// Sets cpfValido_ to the same answer it returns. gravar reads that verdict and does not test the
// number again, so each change of the CPF has to pass through here first.
bool CadastroOperadores::sairCpf(const QString& cpf)
{
    const QString digitos = SomenteDigitos(cpf);
    if (digitos.size() != 11) {
        cpfValido_ = false;
        ui().warning(kMsgCpfNaoInformado, kCaptionSistema);
        return false;
    }
    // The database is asked only about a number that ValidarCPF accepts.
    if (ValidarCPF(digitos) && verificarCpfOperador(digitos)) {
        cpfValido_ = true;
        return true;
    }
    cpfValido_ = false;
    ui().warning(kMsgCpfIncorreto, kCaptionSistema);
    return false;
}

void CadastroOperadores::nivelEscolhido(int nivel)
{
    // Only informs: no answer is read and the level stays chosen. In list mode nothing is being
    // edited, so it keeps quiet.
    if (nivel == 7 && modo_ != Modo::Lista)
        ui().message(kCaptionSistema, kMsgNivelIncorporacao, MsgIcon::Question);
}

// Zero means that the operator given is the last of level 1, or that there is none. An empty cpf
// also matches a row whose CPF is null.
int CadastroOperadores::administradoresAlem(const QString& usuario, const QString& cpf)
{
    return banco_.value(kSqlAdministradoresAlem, {{"usuario", usuario}, {"cpf", cpf}}).asInt();
}

// Goes from the form to the database: the fields are checked, the operator confirms, duplicates
// and the last administrator are looked up, and only then does the transaction write. A refusal
// returns false before anything is written.
bool CadastroOperadores::gravar(const DadosOperador& entrada, const QList<int>& unidades)
{
    if (modo_ == Modo::Lista)
        return false;
    DadosOperador d = entrada;
    // Stored without the mask, the form in which sairCpf looks for duplicates.
    d.cpf = SomenteDigitos(d.cpf);
    const bool incluindo = modo_ == Modo::Inclusao;
    if (somenteCpf()) {
        // Only his own name, CPF, e-mail and password: the rest stays as stored.
        d.usuario = usuarioOriginal_;
        d.acesso = nivelOriginal_;
        d.permissao = operadores_.value(QStringLiteral("PERMISSAO")).asInt();
        d.gruposTrabalho = operadores_.value(QStringLiteral("GRUPO_TRAB_ESPECIFICO")).asString().trimmed();
    }
    // A new operator needs a password; an altered one keeps his when none is typed.
    const bool senhaOk =
        (d.senha.isEmpty() && !incluindo) || (d.senha.size() > 4 && d.senha.size() <= kTamanhoMaximoSenha);
    // Four characters, none a blank: the user name is stored in a column of
    // four, where a blank would leave a name of three.
    const bool usuarioOk = d.usuario.size() == kTamanhoUsuario &&
                           std::none_of(d.usuario.begin(), d.usuario.end(), [](QChar c) { return c.isSpace(); });
    // The order decides which field is named, since the loop stops at the first that fails. The
    // level must be from 1 to 7, and the groups must fit the 20 characters declared for their
    // column.
    const std::pair<bool, const QString&> campos[] = {
        {usuarioOk, kCampoUsuario},
        {senhaOk, kCampoSenha},
        {d.nome.trimmed().size() >= kMinimoNomeOperador, kCampoNome},
        {cpfValido_, kCampoCpf},
        {d.acesso >= 1 && d.acesso <= 7, kCampoNivel},
        {d.gruposTrabalho.size() <= 20, kCampoGrupos},
    };
    for (const auto& [correto, campo] : campos)
        if (!correto) {
            ui().warning(msgCampoRecusado(campo, kMsgPreenchaCampos), kCaptionSistema);
            return false;
        }
    if (!ui().question(kCaptionSistema, kMsgConfirmaGravacaoUsuario))
        return false;
    // Empty while including, so the count below leaves no row out. While altering, an operator who
    // keeps his user name does not collide with himself.
    const QString usuarioOrig = incluindo ? QString() : usuarioOriginal_;
    if (banco_.value(kSqlUsuarioDeOutro, {{"usuario", d.usuario}, {"uorig", usuarioOrig}, {"cpforig", cpfOriginal_}})
            .asInteger() > 0) {
        ui().error(kMsgUsuarioCadastrado);
        // An inclusion ends here, with the cursor on the operator who already has the name, and a
        // new attempt starts from incluir. An alteration stays open for another name.
        if (incluindo) {
            modo_ = Modo::Lista;
            posicionar(d.usuario);
        }
        return false;
    }
    // Taking level 1 away from the last administrator would lock everyone out.
    if (!incluindo && nivelOriginal_ == 1 && d.acesso != 1 &&
        administradoresAlem(usuarioOriginal_, cpfOriginal_) == 0) {
        ui().warning(kMsgUltimoAdministrador, kCaptionSistema);
        return false;
    }

    // The values that insert and update have in common; each adds its own to a copy.
    const db::Params valores = {{"usuario", d.usuario},
                                {"acesso", d.acesso},
                                {"cpf", d.cpf},
                                {"nome", d.nome.trimmed().toUpper()},
                                {"permissao", d.permissao},
                                {"email", d.email.trimmed()},
                                {"grupos", d.gruposTrabalho.trimmed()}};
    // Set once the operator's own row and password are written. The handler uses it to tell a
    // failure there from one in the units; in both cases the transaction is undone.
    bool operadorGravado = false;
    try {
        // The operator, his password and his units all at once: the units
        // follow a changed CPF, and a failure leaves everything as it was.
        banco_.atomically([&](db::Transaction& t) {
            // The units are tied to the CPF, so those under the old number are deleted while it is
            // still known; otherwise a changed CPF would leave them behind.
            if (!cpfOriginal_.isEmpty())
                banco_.execute(kSqlApagarEntes, {{"cpf", cpfOriginal_}}, &t);
            if (incluindo) {
                db::Params p = valores;
                p.push_back({"hash", GerarHashSenha(d.senha)});
                banco_.execute(kSqlInserir, p, &t);
            } else {
                db::Params p = valores;
                p.push_back({"uorig", usuarioOriginal_});
                p.push_back({"cpforig", cpfOriginal_});
                banco_.execute(kSqlAlterar, p, &t);
                // An empty password keeps the stored hash, which the update above does not touch.
                if (!d.senha.isEmpty())
                    banco_.execute(kSqlAlterarSenha,
                                   {{"hash", GerarHashSenha(d.senha)}, {"usuario", d.usuario}, {"cpf", d.cpf}}, &t);
            }
            operadorGravado = true;
            // Clears any units already recorded under the new CPF, so that the inserts below do
            // not repeat them. When the CPF is unchanged, the delete at the start has done this
            // already.
            banco_.execute(kSqlApagarEntes, {{"cpf", d.cpf}}, &t);
            // An operator without a CPF of his own keeps the units an administrator gave him.
            const QList<int> ids = somenteCpf() ? QList<int>() : unidades;
            for (int id : ids)
                banco_.execute(kSqlInserirEnte, {{"id", id}, {"cpf", d.cpf}}, &t);
        });
    } catch (const db::DbError& e) {
        if (operadorGravado)
            ui().error(kMsgErroPermissoesUsuario);
        else
            ui().error(QStringLiteral("Erro ao gravar o usuário: ") + e.message());
        // modo_ and the originals stay as they were, so the same entry can be corrected and saved
        // again.
        return false;
    }
    modo_ = Modo::Lista;
    if (!somenteCpf()) {
        // Loads the full list in place of any search result, which might not contain the saved
        // operator, and then goes to his row.
        recarregar(kSqlOperadores);
        posicionar(d.usuario);
    }
    return true;
}

bool CadastroOperadores::excluir()
{
    if (somenteCpf() || operadores_.isEmpty())
        return false;
    // The keys and the level are read before the question, and the checks and deletes below use
    // these copies.
    const QString usuario = operadores_.value(QStringLiteral("USUARIO")).asString().trimmed();
    const QString cpf = operadores_.value(QStringLiteral("CPF")).asString().trimmed();
    const int nivel = operadores_.value(QStringLiteral("ACESSO")).asInt();
    if (!ui().question(kCaptionSistema, kMsgConfirmaDelecaoUsuario))
        return false;
    // The operator in session cannot delete himself. An empty CPF is not compared, since two
    // blanks would pass for the same person.
    if (!cpf.isEmpty() && cpf == ctx().CpfOperador) {
        ui().warning(kMsgExcluirProprioUsuario, kCaptionSistema);
        return false;
    }
    // The last operator of level 1 must stay, or nobody could manage the others.
    if (nivel == 1 && administradoresAlem(usuario, cpf) == 0) {
        ui().warning(kMsgUltimoAdministrador, kCaptionSistema);
        return false;
    }
    try {
        banco_.atomically([&](db::Transaction& t) {
            // The units go first, in the same transaction as the operator, so that a failure keeps
            // both. Without a CPF there is no key to find units by.
            if (!cpf.isEmpty())
                banco_.execute(kSqlApagarEntes, {{"cpf", cpf}}, &t);
            banco_.execute(kSqlExcluir, {{"usuario", usuario}, {"cpf", cpf}}, &t);
        });
    } catch (const db::DbError& e) {
        ui().error(QStringLiteral("Erro ao excluir o usuário: ") + e.message());
        return false;
    }
    operadores_.refresh();
    return true;
}

} // namespace tavrin
