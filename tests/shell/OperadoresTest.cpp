// The operators register: the save checks and messages, the CPF checks, the
// units of an operator, passwords kept only as hashes, and the guards that
// keep at least one administrator.
#include "shell/CadastroOperadores.h"

#include "AdmTeste.h"

using namespace tavrin;
using namespace tavrin::test;

namespace {

// The tests start with one operator, ANAS, an administrator, and three units that can be given to
// an operator.
class Operadores : public AdmTeste {
protected:
    void SetUp() override
    {
        AdmTeste::SetUp();
        acesso(3);
    }
    // Data that pass every save check, so a test can spoil one field and know that the refusal
    // comes from it. The CPF must still go through sairCpf before gravar accepts the record.
    DadosOperador beto()
    {
        DadosOperador d;
        d.usuario = "BETO";
        d.senha = "segredo";
        d.nome = "Beto Souza";
        d.cpf = kCpfBeto;
        d.acesso = 3;
        d.permissao = 0;
        return d;
    }
    // Counts the stored rows directly in the table, which ties units to an operator by CPF and not
    // by user name.
    int unidadesDe(const QString& cpf)
    {
        return BancoAcesso()
            .value("select count(*) from ACESSO_OPERADOR where CPF_OPERADOR = :c", {{"c", cpf}})
            .asInt();
    }
};

} // namespace

TEST_F(Operadores, IncludingWritesTheHashAndOneUnitRowPerUnitMoved)
{
    ScriptedInteraction s;
    CadastroOperadores c(BancoAcesso());
    ASSERT_TRUE(c.abrir());
    EXPECT_EQ(c.operadores().recordCount(), 1);
    const DadosOperador novo = c.incluir();
    // A new record is offered with level 1 and permission 1; beto() replaces them with 3 and 0.
    EXPECT_EQ(novo.acesso, 1);
    EXPECT_EQ(novo.permissao, 1);
    EXPECT_EQ(c.entesDisponiveis().size(), 3);
    EXPECT_EQ(c.entesDisponiveis().front().second, "01-PREFEITURA 1");
    EXPECT_TRUE(c.entesDoOperador().isEmpty());
    ASSERT_TRUE(c.sairCpf(kCpfBeto));
    // The answer is queued before the call because gravar asks for confirmation while it runs.
    s.yes();
    ASSERT_TRUE(c.gravar(beto(), {1, 2, 3})); // ">>": every unit
    EXPECT_EQ(s.questions(), QStringList{kMsgConfirmaGravacaoUsuario});
    EXPECT_EQ(unidadesDe(kCpfBeto), 3);
    db::Query q(BancoAcesso());
    q.setSql("select USUARIO, NOME, ACESSO, SENHA, SENHA_HASH from OPERACAO where CPF = :c");
    q.bind("c", kCpfBeto);
    q.open();
    EXPECT_EQ(q.field("NOME").asString(), "BETO SOUZA");
    EXPECT_EQ(q.field("ACESSO").asInt(), 3);
    // The plain password column stays empty; only SENHA_HASH can confirm the password.
    EXPECT_EQ(q.field("SENHA").asString(), "");
    EXPECT_TRUE(ConferirHashSenha(q.field("SENHA_HASH").asString(), "segredo"));
    EXPECT_EQ(c.modo(), CadastroOperadores::Modo::Lista);
    EXPECT_EQ(c.operadores().recordCount(), 2);
}

TEST_F(Operadores, SaveChecksAndCpfChecks)
{
    ScriptedInteraction s;
    CadastroOperadores c(BancoAcesso());
    ASSERT_TRUE(c.abrir());
    c.incluir();
    ASSERT_TRUE(c.sairCpf(kCpfBeto));
    // Each refusal names the field at fault, and what it takes.
    struct Caso {
        const char* campo;
        QString valor;
        QString legenda;
    };
    // A user name takes exactly four characters with no blank among them, a password 5 to 11, a
    // name at least 4. Outer blanks do not count: "BET " and "BOB " have four characters but only
    // three that matter.
    for (const Caso& caso : {Caso{"usuario", "BET", kCampoUsuario}, Caso{"usuario", "BETOS", kCampoUsuario},
                             Caso{"usuario", "BET ", kCampoUsuario}, Caso{"usuario", " BET", kCampoUsuario},
                             Caso{"usuario", "B ET", kCampoUsuario}, Caso{"senha", "1234", kCampoSenha},
                             Caso{"senha", "", kCampoSenha}, Caso{"nome", "BOB", kCampoNome},
                             Caso{"nome", "BOB ", kCampoNome}, Caso{"senha", "123456789012", kCampoSenha}}) {
        DadosOperador d = beto();
        if (QString(caso.campo) == "usuario")
            d.usuario = caso.valor;
        if (QString(caso.campo) == "senha")
            d.senha = caso.valor;
        if (QString(caso.campo) == "nome")
            d.nome = caso.valor;
        s.clear();
        EXPECT_FALSE(c.gravar(d, {}));
        EXPECT_EQ(s.messages(), QStringList{kMsgPreenchaCampos + "\nCampo: " + caso.legenda})
            << caso.campo << " " << caso.valor.toStdString();
    }
    // The other side of each bound: a name of 4 characters, passwords of 5 and 11.
    for (const auto& [nome, senha] : {std::pair{"BOBO", "12345"}, std::pair{"BOBA", "12345678901"}}) {
        ASSERT_TRUE(c.sairCpf(kCpfBeto));
        DadosOperador d = beto();
        d.nome = QString::fromLatin1(nome);
        d.senha = QString::fromLatin1(senha);
        s.clear();
        // The question comes only after the field checks, so reaching it proves the values were
        // accepted, and answering no leaves the register unchanged for the steps below.
        s.no();
        EXPECT_FALSE(c.gravar(d, {}));
        EXPECT_EQ(s.questions(), QStringList{kMsgConfirmaGravacaoUsuario}) << nome;
    }
    EXPECT_EQ(s.shown().front().caption, "TAVRIN");

    // Another operator's CPF, an incomplete one, and wrong check digits.
    s.clear();
    EXPECT_FALSE(c.sairCpf(kCpfAna));
    EXPECT_EQ(s.messages(), (QStringList{kMsgCpfJaCadastrado, kMsgCpfIncorreto}));
    s.clear();
    EXPECT_FALSE(c.sairCpf("1234"));
    EXPECT_EQ(s.messages(), QStringList{kMsgCpfNaoInformado});
    s.clear();
    // The digits 111444777 call for the check digits 35, so 36 is wrong only in the last one.
    EXPECT_FALSE(c.sairCpf("11144477736"));
    EXPECT_EQ(s.messages(), QStringList{kMsgCpfIncorreto});
    // Without a valid CPF nothing is written.
    s.clear();
    // beto() carries a valid CPF that sairCpf accepted earlier, yet the save is refused: gravar
    // goes by the result of the latest sairCpf, which was a refusal, and not by the CPF in the
    // data.
    EXPECT_FALSE(c.gravar(beto(), {}));
    EXPECT_EQ(s.messages(), QStringList{kMsgPreenchaCampos + "\nCampo: " + kCampoCpf});

    // A duplicate user name.
    ASSERT_TRUE(c.sairCpf(kCpfBeto));
    DadosOperador d = beto();
    d.usuario = "ANAS";
    s.clear();
    s.yes();
    EXPECT_FALSE(c.gravar(d, {}));
    EXPECT_EQ(s.messages(), QStringList{kMsgUsuarioCadastrado});
    // The refusal also leaves the list on the row that already holds the name.
    EXPECT_EQ(c.operadores().value("USUARIO").asString().trimmed(), "ANAS");

    // Level 7 warns.
    c.incluir();
    s.clear();
    c.nivelEscolhido(7);
    EXPECT_EQ(s.messages(), QStringList{kMsgNivelIncorporacao});
    EXPECT_EQ(s.shown().front().icon, MsgIcon::Question);
}

TEST_F(Operadores, AlteringKeepsThePasswordAndMovesTheUnitsWithTheCpf)
{
    ScriptedInteraction s;
    CadastroOperadores c(BancoAcesso());
    ASSERT_TRUE(c.abrir());
    c.incluir();
    ASSERT_TRUE(c.sairCpf(kCpfBeto));
    s.yes();
    ASSERT_TRUE(c.gravar(beto(), {1, 3}));
    // alterar and excluir work on the list's current row, so it is located first.
    ASSERT_TRUE(c.operadores().locate("USUARIO", {"BETO"}));

    s.clear();
    DadosOperador d = c.alterar();
    EXPECT_TRUE(s.messages().isEmpty()); // his own CPF is accepted
    EXPECT_TRUE(c.cpfValido());
    // The stored password is not handed to the form. An empty password here means keep the present
    // one, whereas in a new record it is refused.
    EXPECT_TRUE(d.senha.isEmpty());
    EXPECT_EQ(c.entesDoOperador().size(), 2);
    EXPECT_EQ(c.entesDisponiveis().size(), 1);
    d.cpf = kCpfCaio;
    ASSERT_TRUE(c.sairCpf(d.cpf));
    s.yes();
    ASSERT_TRUE(c.gravar(d, {1, 3}));
    // The unit rows carry the CPF, so they must follow its change; any left under the old one
    // would belong to nobody.
    EXPECT_EQ(unidadesDe(kCpfBeto), 0);
    EXPECT_EQ(unidadesDe(kCpfCaio), 2);
    ModuloAcesso m(BancoAcesso());
    // Signing in with the old password under the new CPF shows that the hash survived the save.
    EXPECT_TRUE(m.autenticar(kCpfCaio, "segredo").has_value());

    // A new password replaces the hash.
    ASSERT_TRUE(c.operadores().locate("USUARIO", {"BETO"}));
    d = c.alterar();
    d.senha = "outra123";
    s.yes();
    // The list given replaces the operator's units: 1 and 3 go and only 2 remains.
    ASSERT_TRUE(c.gravar(d, {2}));
    EXPECT_FALSE(m.autenticar(kCpfCaio, "segredo").has_value());
    EXPECT_TRUE(m.autenticar(kCpfCaio, "outra123").has_value());
    EXPECT_EQ(unidadesDe(kCpfCaio), 1);
}

TEST_F(Operadores, TheLastAdministratorAndOneselfAreKept)
{
    ScriptedInteraction s;
    CadastroOperadores c(BancoAcesso());
    ASSERT_TRUE(c.abrir());
    ASSERT_TRUE(c.operadores().locate("USUARIO", {"ANAS"}));
    s.yes();
    EXPECT_FALSE(c.excluir());
    EXPECT_EQ(s.messages(), QStringList{kMsgExcluirProprioUsuario});

    // Another administrator logged in: ANA is the last level 1.
    ctx().CpfOperador = kCpfBeto;
    s.clear();
    s.yes();
    EXPECT_FALSE(c.excluir());
    EXPECT_EQ(s.messages(), QStringList{kMsgUltimoAdministrador});
    DadosOperador d = c.alterar();
    // Lowering the level would leave no administrator just as a deletion would, so gravar keeps
    // the same guard.
    d.acesso = 2;
    s.clear();
    s.yes();
    EXPECT_FALSE(c.gravar(d, {}));
    EXPECT_EQ(s.messages(), QStringList{kMsgUltimoAdministrador});
    EXPECT_EQ(BancoAcesso().value("select ACESSO from OPERACAO where USUARIO = 'ANAS'").asInt(), 1);

    // With a second administrator, BETO may remove ANA.
    operador("BETO", 1, kCpfBeto, "BETO", "segredo");
    // The row was added without going through c, so the list is opened again before locating in
    // it.
    c.abrir();
    ASSERT_TRUE(c.operadores().locate("USUARIO", {"ANAS"}));
    s.clear();
    s.yes();
    EXPECT_TRUE(c.excluir());
    EXPECT_EQ(s.questions(), QStringList{kMsgConfirmaDelecaoUsuario});
    EXPECT_EQ(contar(BancoAcesso(), "OPERACAO"), 1);
}

TEST_F(Operadores, OnlyAdministratorsOpenTheRegisterAndSearchesAreBound)
{
    ScriptedInteraction s;
    operador("BETO", 3, kCpfBeto, "BETO", "segredo");
    CadastroOperadores c(BancoAcesso());
    ctx().NivelAcesso = 3;
    EXPECT_FALSE(c.abrir());
    ctx().NivelAcesso = 1;
    ASSERT_TRUE(c.abrir());
    c.pesquisarCpf("111");
    EXPECT_EQ(c.operadores().recordCount(), 1);
    c.pesquisarNome("b");
    EXPECT_EQ(c.operadores().recordCount(), 1);
    // The text is bound as a value and matches no name. Joined into the SQL, its '1'='1' would be
    // true for every row and return both operators.
    c.pesquisarNome("' or '1'='1");
    EXPECT_EQ(c.operadores().recordCount(), 0);
    // Each search starts from the whole register, and an empty text brings everyone back.
    c.pesquisarNome("");
    EXPECT_EQ(c.operadores().recordCount(), 2);
}

TEST_F(Operadores, OperatorWithoutCpfCompletesOnlyHisOwnRow)
{
    operador("JOAO", 3, "", "ADMIN", "joao1");
    ctx().NivelAcesso = 0;
    // This name lets level 0 in, although level 3 was refused without it: abrir goes straight to
    // changing his own row.
    ctx().UsuarioSemCpf = "JOAO";
    ScriptedInteraction s;
    CadastroOperadores c(BancoAcesso());
    ASSERT_TRUE(c.abrir());
    EXPECT_TRUE(c.somenteCpf());
    EXPECT_EQ(c.modo(), CadastroOperadores::Modo::Alteracao);
    EXPECT_TRUE(s.messages().isEmpty());
    // The installation's "ADMIN" gives way to his own name.
    DadosOperador d = c.alterar();
    EXPECT_EQ(d.usuario, "JOAO");
    EXPECT_TRUE(d.nome.isEmpty());
    d.nome = "JOAO LIMA";
    d.cpf = kCpfCaio;
    d.acesso = 1; // not his to change
    ASSERT_TRUE(c.sairCpf(d.cpf));
    s.yes();
    // The level and the units in the form are ignored for him: level 3 stays in spite of the 1
    // asked for, and no unit row is written.
    ASSERT_TRUE(c.gravar(d, {1, 2, 3}));
    db::Query q(BancoAcesso());
    q.setSql("select ACESSO, NOME from OPERACAO where CPF = :c");
    q.bind("c", kCpfCaio);
    q.open();
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.field("ACESSO").asInt(), 3);
    EXPECT_EQ(q.field("NOME").asString(), "JOAO LIMA");
    EXPECT_EQ(unidadesDe(kCpfCaio), 0);
    ModuloAcesso m(BancoAcesso());
    // Once the CPF is saved he can sign in with it and the password he already had.
    EXPECT_TRUE(m.autenticar(kCpfCaio, "joao1").has_value());
}
