// The órgão, ação and natureza da despesa registries: their defaults and
// validity rules.
#include "BancoRegistros.h"

#include "db/Query.h"
#include "registries/RegistrosOrcamento.h"
#include "shell/CadastroEmpresa.h"

#include <QDate>

using namespace tavrin;
using namespace tavrin::test;

namespace {

class Classificacao : public BancoRegistros {
protected:
    void SetUp() override
    {
        BancoRegistros::SetUp();
        banco().execute(QStringLiteral("delete from TBORGAO where CODIGO not in ('02001', '03001', '04001')"));
        banco().execute(QStringLiteral("delete from TBACAO where CODIGO <> '2001'"));
        banco().execute(QStringLiteral("delete from TBNDESP where CODIGO not in ('3390300000', '3190110000')"));
    }
};

TEST_F(Classificacao, NewOrgaoTakesTheDefaults)
{
    Registry r(registroOrgao());
    r.abrir();
    r.incluir();
    r.definir("CODIGO", "05001");
    r.definir("DESCR", "SECRETARIA DE SAUDE");
    r.definir("RESPONSAVEL", "MARIA DA SILVA");
    ui_.yes();
    ASSERT_TRUE(r.gravar()) << ui_.messages().join(" | ").toStdString();
    db::Query q(banco());
    q.setSql(QStringLiteral("select * from TBORGAO where CODIGO = '05001'"));
    q.open();
    ASSERT_FALSE(q.isEmpty());
    EXPECT_EQ(q.field("PODER").asString(), "2");
    EXPECT_EQ(q.field("TIPOATO").asString(), "3");
    EXPECT_EQ(q.field("GRUPO_CONT").asInteger(), 0);
    for (const char* c : {"AUTARQUIA", "INCORPORADO", "ORDENADOR"})
        EXPECT_EQ(q.field(QString::fromLatin1(c)).asString(), "N") << c;
    EXPECT_EQ(q.field("OPERADOR").asString(), "52998224725");
    EXPECT_EQ(q.field("DATACAD").asDate(), QDate::currentDate());
}

TEST_F(Classificacao, OrgaoValidityHasTwoBranches)
{
    struct Caso {
        const char* codigo;
        const char* tipoAto;
        const char* grupo; // "" empty
        bool salva;
    } casos[] = {
        {"06000", "1", "0", true},  // an órgão: act type only, no person in charge
        {"06001", "1", "0", false}, // a unit needs the person in charge
        {"07001", "3", "", false},  // empty group
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        ui_.clear();
        Registry r(registroOrgao());
        r.abrir();
        r.incluir();
        r.definir("CODIGO", c.codigo);
        r.definir("TIPOATO", c.tipoAto);
        r.definir("DESCR", "UNIDADE");
        r.definir("GRUPO_CONT", QString::fromLatin1(c.grupo).isEmpty()
                                    ? db::Value()
                                    : db::Value(QString::fromLatin1(c.grupo).toInt()));
        if (c.salva)
            ui_.yes();
        EXPECT_EQ(r.gravar(), c.salva);
        if (!c.salva) {
            EXPECT_EQ(ui_.messages(), QStringList{kMsgInformacoesInvalidas});
        }
        r.fechar();
    }
}

TEST_F(Classificacao, OrgaoInputsCheckedOnLeaving)
{
    Registry r(registroOrgao());
    r.abrir();
    r.incluir();
    r.definir("GRUPO_CONT", 10);
    r.sairCampo("GRUPO_CONT");
    EXPECT_EQ(ui_.messages(), QStringList{kMsgGrupoContabilInvalido});
    EXPECT_EQ(r.foco(), "GRUPO_CONT");
    EXPECT_EQ(r.valor("GRUPO_CONT").asInteger(), 10); // stays until corrected
    ui_.clear();
    r.definir("CPF", "12345678900");
    r.sairCampo("CPF");
    EXPECT_EQ(ui_.messages(), QStringList{kMsgCpfInvalido});
    EXPECT_TRUE(r.texto("CPF").isEmpty());
    ui_.clear();
    r.definir("CPF", "123");
    r.sairCampo("CPF");
    EXPECT_TRUE(ui_.messages().isEmpty());
    EXPECT_EQ(r.texto("CPF"), "123");
}

TEST_F(Classificacao, OrgaoRegistrationDateFollowsTheCheckBox)
{
    banco().execute(
        QStringLiteral("update TBORGAO set DATACAD = '2021-01-05', RESPONSAVEL = 'JOAO DA SILVA', TIPOATO = '3' "
                       "where CODIGO = '02001'"));
    Registry r(registroOrgao());
    r.abrir();
    ASSERT_TRUE(r.localizar(QStringLiteral("02001")));
    ASSERT_TRUE(r.alterar());
    EXPECT_FALSE(r.habilitado("DATACAD"));
    r.marcar("chkAlterarData", true);
    EXPECT_TRUE(r.habilitado("DATACAD"));
    EXPECT_EQ(r.foco(), "DATACAD");
    r.definir("DATACAD", QDate(2021, 3, 1));
    ui_.yes();
    ASSERT_TRUE(r.gravar()) << ui_.messages().join(" | ").toStdString();
    EXPECT_EQ(banco().value("select DATACAD from TBORGAO where CODIGO = '02001'").asDate(), QDate(2021, 3, 1));
    ASSERT_TRUE(r.alterar());
    EXPECT_FALSE(r.marcado("chkAlterarData"));
    ui_.yes();
    ASSERT_TRUE(r.gravar());
    EXPECT_EQ(banco().value("select DATACAD from TBORGAO where CODIGO = '02001'").asDate(), QDate::currentDate());
}

TEST_F(Classificacao, AcaoAndNaturezaDefaults)
{
    Registry a(registroAcao());
    a.abrir();
    a.incluir();
    a.definir("CODIGO", "1001");
    a.definir("DESCR", "CONSTRUCAO");
    a.definir("MEDIDA", "UNIDADE");
    a.definir("DESCRICAOMETA", "ESCOLAS");
    ui_.yes();
    ASSERT_TRUE(a.gravar());
    EXPECT_EQ(banco().value("select TIPO || PRODUTO from TBACAO where CODIGO = '1001'").asString(), "A3");

    Registry n(registroNdesp());
    n.abrir();
    n.incluir();
    n.definir("CODIGO", "339030");
    n.definir("DESCR", "MATERIAL");
    EXPECT_FALSE(n.gravar());
    EXPECT_EQ(ui_.messages().back(), kMsgInformacoesInvalidas);
    n.definir("CODIGO", "3390390000");
    ui_.yes();
    ASSERT_TRUE(n.gravar());
    EXPECT_EQ(banco().value("select ACEITA from TBNDESP where CODIGO = '3390390000'").asString(), "S");
}

} // namespace
