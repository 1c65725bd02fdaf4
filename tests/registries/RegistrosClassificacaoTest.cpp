// The órgão, ação and natureza da despesa registries: their defaults and
// validity rules.
#include "BancoRegistros.h"

#include "db/Query.h"
#include "kit/CampoRecusado.h"
#include "registries/RegistrosOrcamento.h"
#include "registries/RegrasCadastros.h"
#include "shell/CadastroEmpresa.h"
#include "shell/Inicio.h"
#include "shell/Sessao.h"

#include <QDate>
#include <vector>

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

// A year of its own: its organs are saved from none.
class GrupoPrimeiroDia : public BancoRegistros {};

// A new year's organs saved one after the other through the organ registry's
// save (the window's "Gravar"), the session opened before the first: the
// work group the session holds after each save, then after "Mudar Grupo de
// Trabalho". The first organ gives its group, whatever its "Grupo Distinto"
// (one of "Sim" alone is the group there is); a later organ leaves the
// session where it is. "Mudar Grupo de Trabalho" offers the groups of two
// distinct organs, and otherwise takes the first group of the organs of
// "Grupo Distinto = Não", or the distinct organ's when there are none.
TEST_F(GrupoPrimeiroDia, TheSessionHoldsANamedGroupAfterEverySaveAndAfterTheChange)
{
    struct Orgao {
        const char* codigo;
        const char* descr;
        int grupo;
        const char* distinto;
    };
    const Orgao prefeitura{"02001", "PREFEITURA", 1, "N"}, secretaria{"02002", "SECRETARIA", 3, "N"},
        camara{"01001", "CAMARA", 2, "S"}, fundo{"03001", "FUNDO", 4, "S"};
    const struct {
        const char* nome;
        std::vector<Orgao> orgaos;
        QStringList aposGravar; // the session's group after each save
        QString aposMudar;      // after "Mudar Grupo de Trabalho" (the choice answered with its first line)
        bool escolha;           // the change offered a choice
    } casos[] = {
        {"Não", {prefeitura}, {"1 - PREFEITURA"}, "1 - PREFEITURA", false},
        {"Sim", {camara}, {"2 - CAMARA"}, "2 - CAMARA", false},
        {"Não, Não", {secretaria, prefeitura}, {"3 - SECRETARIA", "3 - SECRETARIA"}, "1 - PREFEITURA", false},
        {"Não, Sim", {prefeitura, camara}, {"1 - PREFEITURA", "1 - PREFEITURA"}, "1 - PREFEITURA", false},
        {"Sim, Não", {camara, prefeitura}, {"2 - CAMARA", "2 - CAMARA"}, "1 - PREFEITURA", false},
        {"Sim, Sim", {fundo, camara}, {"4 - FUNDO", "4 - FUNDO"}, "2 - CAMARA", true},
    };
    ctx().GruposTrabalhoOperador.clear();
    ctx().NomeUnidadeTrabalho = QStringLiteral("01-SOUSA");
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        banco().execute(QStringLiteral("delete from TBORGAO"));
        ui_.clear();
        ASSERT_TRUE(CarregarGrupoTrabalho(banco()));
        ASSERT_TRUE(SessaoSemGrupoTrabalho());
        // In no group, the change says so rather than that there is no other group.
        ASSERT_TRUE(MudarGrupoTrabalho(banco()));
        EXPECT_EQ(ui_.messages(), QStringList{MsgSessaoSemGrupoTrabalho()});
        for (std::size_t i = 0; i < c.orgaos.size(); ++i) {
            const Orgao& o = c.orgaos[i];
            Registry r(registroOrgao());
            r.abrir();
            r.incluir();
            r.definir("CODIGO", QString::fromLatin1(o.codigo));
            r.definir("DESCR", QString::fromLatin1(o.descr));
            r.definir("RESPONSAVEL", QStringLiteral("MARIA DA SILVA"));
            r.definir("GRUPO_CONT", o.grupo);
            r.definir("AUTARQUIA", QString::fromLatin1(o.distinto));
            ui_.clear();
            ui_.yes();
            ASSERT_TRUE(r.gravar()) << ui_.messages().join(" | ").toStdString();
            EXPECT_EQ(ctx().DescricaoGrupoTrabalho, c.aposGravar[qsizetype(i)]) << o.codigo;
            EXPECT_EQ(
                ctx().NomeEntidade,
                QStringLiteral("01-SOUSA (%1)").arg(c.aposGravar[qsizetype(i)].section(QStringLiteral(" - "), 1)));
            EXPECT_FALSE(SessaoSemGrupoTrabalho());
        }
        ui_.clear();
        if (c.escolha)
            ui_.choose(0);
        ASSERT_TRUE(MudarGrupoTrabalho(banco()));
        EXPECT_EQ(ui_.pending(), 0u);
        EXPECT_EQ(ctx().DescricaoGrupoTrabalho, c.aposMudar);
        EXPECT_EQ(ctx().GrupoTrabalho, c.aposMudar.left(1).toInt());
        EXPECT_EQ(ui_.messages(), c.escolha ? QStringList{} : QStringList{MsgSemGrupoParaEscolher()});
    }
}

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

// The organs' list shows these eight columns in this order; the CPF, the act,
// the contact, the legal nature and the stamps stay out.
TEST_F(Classificacao, OrgaoListShowsItsEightColumns)
{
    Registry r(registroOrgao());
    r.abrir();
    const db::Dataset& l = r.dados();
    QStringList titulos;
    for (int i = 0; i < l.fieldCount(); ++i)
        if (l.fieldAt(i).visible)
            titulos << l.fieldAt(i).displayLabel;
    EXPECT_EQ(titulos, QStringList({"Código", "Descrição", "Responsável", "Grupo da Conta", "Grupo Distinto",
                                    "Incorporado (S/N)", "Ordenador Desp.", "Unid. Gestora"}));
}

// An órgão (code ending in 000) needs its act only; a unit needs the rest,
// and its refusal names the first field at fault in the window's order.
TEST_F(Classificacao, OrgaoValidityHasTwoBranches)
{
    struct Caso {
        const char* codigo;
        const char* tipoAto;
        const char* grupo; // "" empty
        const char* responsavel;
        const char* campo;                        // the caption named; nullptr: saved
        QString texto = kMsgInformacoesInvalidas; // what the refusal says before the caption
    } casos[] = {
        {"06000", "1", "0", "", nullptr},          // an órgão: act type only, no person in charge
        {"06001", "1", "0", "", "Responsável"},    // a unit needs the person in charge
        {"06001", "1", "0", "JOE", "Responsável"}, // of more than 3 characters
        {"06002", "1", "0", "JOSE", nullptr},
        {"07001", "3", "", "JOSE DA SILVA", "Nº do Grupo Contábil"}, // empty group
        // A code of 4 digits: the refusal says the 5 it takes.
        {"0700", "3", "0", "JOSE DA SILVA", "Código", msgCodigoComprimento(4, 5, true)},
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
        r.definir("RESPONSAVEL", QString::fromLatin1(c.responsavel));
        r.definir("GRUPO_CONT", QString::fromLatin1(c.grupo).isEmpty()
                                    ? db::Value()
                                    : db::Value(QString::fromLatin1(c.grupo).toInt()));
        if (!c.campo)
            ui_.yes();
        EXPECT_EQ(r.gravar(), !c.campo);
        if (c.campo) {
            EXPECT_EQ(ui_.messages(), QStringList{c.texto + QStringLiteral("\nCampo: ") + QString::fromUtf8(c.campo)});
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

// A CPF typed and saved without leaving its box is checked by the save: the
// table's rule refuses the check digits that leaving the box would empty.
TEST_F(Classificacao, OrgaoSavedWithAnInvalidCpfIsRefused)
{
    Registry r(registroOrgao());
    r.abrir();
    r.incluir();
    r.definir("CODIGO", "06003");
    r.definir("DESCR", "UNIDADE");
    r.definir("RESPONSAVEL", "JOSE DA SILVA");
    r.definir("CPF", "12345678900");
    EXPECT_FALSE(r.gravar());
    EXPECT_EQ(ui_.messages(), QStringList{kMsgCpfInvalido});
    EXPECT_EQ(r.foco(), "CPF");
    r.definir("CPF", "52998224725");
    ui_.clear();
    ui_.yes();
    EXPECT_TRUE(r.gravar()) << ui_.messages().join(" | ").toStdString();
}

// An action's fields are the table's rules, each refused naming it.
TEST_F(Classificacao, AcaoRefusalNamesItsField)
{
    const struct {
        const char *coluna, *valor;
        QString rotulo;
        QString texto = kMsgInformacoesInvalidas;
    } casos[] = {
        {"CODIGO", "100", kRotuloCodigoAcao, msgCodigoComprimento(3, 4, false)},
        {"DESCR", "AB", kRotuloDescricaoAcao},
        {"MEDIDA", "UN", kRotuloMedidaAcao},
        {"DESCRICAOMETA", "", kRotuloMetaAcao},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.coluna);
        Registry a(registroAcao());
        a.abrir();
        a.incluir();
        a.definir("CODIGO", "1002");
        a.definir("DESCR", "CONSTRUCAO");
        a.definir("MEDIDA", "UNIDADE");
        a.definir("DESCRICAOMETA", "ESCOLAS");
        a.definir(QString::fromLatin1(c.coluna), QString::fromLatin1(c.valor));
        ui_.clear();
        EXPECT_FALSE(a.gravar());
        EXPECT_EQ(ui_.messages(), QStringList{msgCampoRecusado(c.rotulo, c.texto)});
        EXPECT_EQ(a.foco(), QString::fromLatin1(c.coluna));
        a.fechar();
    }
    EXPECT_EQ(contar("select count(*) from TBACAO where CODIGO in ('1002', '100')"), 0);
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
