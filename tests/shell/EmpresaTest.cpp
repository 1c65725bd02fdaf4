// Managing units (checks on save, the daily decree, the protected dates) and
// commitment authorisations, on a real year database.
#include "core/Contexto.h"
#include "db/Database.h"
#include "shell/AutorizacaoEmpenho.h"
#include "shell/CadastroEmpresa.h"

#include "InstalacaoTeste.h"
#include "ScriptedInteraction.h"

#include <gtest/gtest.h>

using namespace tavrin;

namespace {

const QString kCnpj = "08923971000115";
const QString kCpf = "52998224725";

class Empresas : public InstalacaoDeTeste {
protected:
    void SetUp() override
    {
        InstalacaoDeTeste::SetUp();
        ano.connect(pasta.path() + "Dados/01/2021/DBKVEL.FDB");
        ctx().NivelAcesso = 1;
        ctx().CompetenciaAtual = "032021";
        ctx().UnidadeGestora = "201001";
        ctx().CnpjEntidade = kCnpj;
        ctx().NomeEntidade = "Prefeitura Municipal de Sousa";
        // The managing unit the installation wrote, completed by the operator.
        ano.execute("update TBEMPRESA set CNPJ = :c, RAZSOC = 'PM SOUSA', UND_GESTORA = '201001', NOMERESUMIDO = 'PMS'",
                    {{"c", kCnpj}});
    }
    void TearDown() override
    {
        ano.disconnect();
        InstalacaoDeTeste::TearDown();
    }
    // A new unit typed the way the data tab fills it.
    void preencher(db::Dataset& e, const QString& cnpj, const QString& ug)
    {
        e.setValue("CNPJ", cnpj);
        e.setValue("UND_GESTORA", ug);
        e.setValue("RAZSOC", "CAMARA MUNICIPAL");
        e.setValue("MSC_PO", kPoderesOrgao[2].left(5));
        e.setValue("PREFEITO", "JOSE");
        e.setValue("GESTOR", "MARIA");
        e.setValue("CPF_GESTOR", kCpf);
    }

    db::Database ano;
};

} // namespace

TEST(Empresa, DocumentsCheckedWhenLeavingTheField)
{
    struct Caso {
        QString campo, valor;
        std::optional<QString> problema;
    };
    const Caso casos[] = {
        {"CPF_GESTOR", kCpf, std::nullopt},
        {"CPFRESP", "52998224724", kMsgCpfInvalido},
        {"CPFRESP", "5299822472", std::nullopt}, // not complete yet
        {"CNPJ", kCnpj, std::nullopt},
        {"CNPJRESP", "08923971000116", kMsgCnpjInvalido},
        {"RAZSOC", "08923971000116", std::nullopt},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(problemaDocumento(c.campo, c.valor), c.problema) << c.valor.toStdString();
}

TEST_F(Empresas, SaveChecksTheRowAndSetsTheDailyDecreeForEveryUnit)
{
    test::ScriptedInteraction s;
    CadastroEmpresa cad(ano);
    cad.abrir();
    EXPECT_EQ(cad.empresas().value("UND_GESTORA").asString(), "201001");
    EXPECT_TRUE(cad.existeUnidadeExecutiva());
    cad.incluir();
    EXPECT_EQ(cad.empresas().value("IMG_GESTOR").asString(), "gestorPr");
    EXPECT_EQ(cad.empresas().value("IMG_CONTADOR").asString(), "contadorPr");
    EXPECT_FALSE(cad.checksHabilitados().simples);
    EXPECT_FALSE(cad.checksHabilitados().decreto);

    preencher(cad.empresas(), kCnpj.left(13), "101001");
    OpcoesEmpresa opcoes;
    opcoes.decretoDiario = true;
    EXPECT_FALSE(cad.gravar(opcoes));
    EXPECT_EQ(s.messages(), QStringList({kMsgDadosInvalidosGravacao + "\nCampo: C.N.P.J."}));
    EXPECT_EQ(cad.empresas().state(), db::Dataset::State::Insert);
    EXPECT_EQ(ano.value("select count(*) from TBEMPRESA").asInt(), 1);

    cad.empresas().setValue("CNPJ", "11222333000181");
    s.clear();
    s.yes();
    ASSERT_TRUE(cad.gravar(opcoes)) << s.messages().join("|").toStdString();
    EXPECT_EQ(ano.value("select count(*) from TBEMPRESA where DECRETO_DIARIO = 'S'").asInt(), 2);
    EXPECT_EQ(ano.value("select TIPOCNPJ from TBEMPRESA where UND_GESTORA = '101001'").asString(), "1");
    EXPECT_EQ(ano.value("select OPSIMPLES from TBEMPRESA where UND_GESTORA = '101001'").asString(), "2");
}

// Each field the save checks, left wrong on a unit otherwise whole, is named
// in the refusal by its caption; nothing is written and the row stays typed.
TEST_F(Empresas, TheRefusalNamesTheFieldAtFault)
{
    const struct {
        const char* campo;
        const char* valor;
        const char* rotulo;
    } casos[] = {
        {"UND_GESTORA", "", "Código Unid. Gestora"},
        {"CNPJ", "0892397100011", "C.N.P.J."},
        {"CNPJ", "08923971000116", "C.N.P.J."},
        {"MSC_PO", "", "Poder/Orgão"},
        {"RAZSOC", "", "Razão Social"},
        {"PREFEITO", "", "Nome do Prefeito Municipal"},
        {"GESTOR", "", "Nome do Gestor"},
        {"CPF_GESTOR", "52998224724", "C.P.F do Gestor"},
        {"CPF_GESTOR", "", "C.P.F do Gestor"},
        {"IMG_GESTOR", "", "Img Assin. Gestor"},
        {"IMG_CONTADOR", "", "Img Assin. Contador"},
    };
    CadastroEmpresa cad(ano);
    cad.abrir();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.campo);
        test::ScriptedInteraction s;
        cad.incluir();
        preencher(cad.empresas(), "11222333000181", "101001");
        cad.empresas().setValue(c.campo, QString::fromUtf8(c.valor));
        EXPECT_FALSE(cad.gravar({}));
        EXPECT_EQ(s.messages(), QStringList({kMsgDadosInvalidosGravacao + "\nCampo: " + QString::fromUtf8(c.rotulo)}));
        EXPECT_EQ(cad.empresas().state(), db::Dataset::State::Insert);
        cad.cancelar();
    }
    EXPECT_EQ(ano.value("select count(*) from TBEMPRESA").asInt(), 1);
}

// A new managing unit with the code or the CNPJ of one the year holds is
// refused in Portuguese, naming what repeats; nothing is written and the
// row stays typed for the operator to mend.
TEST_F(Empresas, AUnitCodeOrCnpjAlreadyTakenIsRefusedNamingIt)
{
    test::ScriptedInteraction s;
    CadastroEmpresa cad(ano);
    cad.abrir();
    const struct {
        QString cnpj, ug, mensagem;
    } casos[] = {
        {"11222333000181", "201001", kMsgUnidadeGestoraDuplicada.arg("201001")},
        {kCnpj, "101001", kMsgCnpjUnidadeDuplicado.arg(kCnpj)},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.ug.toStdString());
        cad.incluir();
        preencher(cad.empresas(), c.cnpj, c.ug);
        s.clear();
        s.yes();
        EXPECT_FALSE(cad.gravar(OpcoesEmpresa{}));
        EXPECT_EQ(s.messages(), QStringList{c.mensagem});
        EXPECT_NE(cad.empresas().state(), db::Dataset::State::Browse);
        EXPECT_EQ(ano.value("select count(*) from TBEMPRESA").asInt(), 1);
        cad.cancelar();
    }
}

TEST_F(Empresas, ProtectedDatesNeedLevelAuthorisationAndTheActiveCompetencia)
{
    test::ScriptedInteraction s;
    CadastroEmpresa cad(ano);
    cad.abrir();
    const QString autorizacao = kCnpj.right(8);

    ctx().NivelAcesso = 2;
    EXPECT_FALSE(cad.alterarData(CadastroEmpresa::Data::Processamento));
    EXPECT_EQ(s.messages(), QStringList({kMsgAcessoNaoAutorizado}));
    ctx().NivelAcesso = 1;

    s.clear();
    s.type("errada");
    EXPECT_FALSE(cad.alterarData(CadastroEmpresa::Data::Processamento));
    EXPECT_EQ(s.messages(), QStringList({kMsgSenhaInvalidaContador}));

    s.clear();
    s.type(autorizacao).type("15032021");
    ASSERT_TRUE(cad.alterarData(CadastroEmpresa::Data::Processamento)) << s.messages().join("|").toStdString();
    EXPECT_EQ(ano.value("select DATA_PROCESSAMENTO from TBEMPRESA").asDate(), QDate(2021, 3, 15));
    EXPECT_EQ(ctx().DataProcessamento, "15/03/2021");
    EXPECT_EQ(s.messages(), QStringList({kMsgDataAtualizada}));

    ctx().CompetenciaAtual = "042021";
    s.clear();
    s.type(autorizacao).type("15032021");
    EXPECT_FALSE(cad.alterarData(CadastroEmpresa::Data::EnvioTCE));
    EXPECT_EQ(s.messages(), QStringList({kMsgDataForaCompetencia}));
    s.clear();
    s.type(autorizacao).type("31/04/2021");
    EXPECT_FALSE(cad.alterarData(CadastroEmpresa::Data::EnvioTCE));
    EXPECT_EQ(s.messages(), QStringList({kMsgDataInvalida}));
    EXPECT_TRUE(ano.value("select DATA_ENVIO_TCE from TBEMPRESA").isNull());
    for (const test::Shown& v : s.shown())
        EXPECT_FALSE(v.text.contains(autorizacao));
}

TEST_F(Empresas, AuthorisationTotalsAgainstTheForecast)
{
    test::ScriptedInteraction s;
    ano.execute("insert into TBORGAO (CODIGO, DESCR, GRUPO_CONT, AUTARQUIA, UND_GESTORA) values ('02001', 'GABINETE', "
                "1, 'N', '201001')");
    // The year ships the code as a parent level of the revenue structure: the
    // test's own row, accepting entries, takes its place.
    ano.execute("update or insert into TBRECEITA (CODIGO, DESCR, VERSAO, ACEITA, DATACAD, OPERADOR) "
                "values ('1112010000', 'IPTU', 2, 'S', '2021-01-01', :op) matching (CODIGO, VERSAO)",
                {{"op", kCpf}});
    ano.execute("insert into TBLOARECEITA (CODIGO, ANOLOA, UND_GESTORA, FONTE, TIPO_LANC, VERSAO_REC, VL_LEIATUAL) "
                "values ('1112010000', '2021', '201001', '001', 1, 2, 1000)");
    AutorizacaoEmpenho a(ano, "201001", 2021);
    a.abrir();
    EXPECT_EQ(a.previsao(), Currency::fromUnits(1000));

    a.incluir();
    a.autorizacoes().setValue("ORGAO", "02001");
    a.autorizacoes().setValue("NDESP", "31");
    a.autorizacoes().setValue("VALOR01", Currency::fromUnits(600));
    a.autorizacoes().setValue("VALOR02", db::Value());
    EXPECT_FALSE(a.gravar());
    EXPECT_EQ(s.messages(), QStringList({kMsgCamposObrigatoriosAutorizacao}));
    a.autorizacoes().setValue("VALOR02", Currency::fromUnits(400));
    s.yes();
    ASSERT_TRUE(a.gravar());
    TotaisAutorizacao t = a.totais();
    EXPECT_EQ(t.total, Currency::fromUnits(1000));
    EXPECT_EQ(t.porGrupo[0], Currency::fromUnits(1000));
    EXPECT_EQ(t.saldo, Currency());
    EXPECT_FALSE(t.excedePrevisao);

    // A second row with the same key is refused by the database.
    a.incluir();
    a.autorizacoes().setValue("ORGAO", "02001");
    a.autorizacoes().setValue("NDESP", "31");
    s.clear();
    s.yes();
    EXPECT_FALSE(a.gravar());
    EXPECT_EQ(s.messages(), QStringList({kMsgRegistroJaExiste}));

    a.incluir();
    a.autorizacoes().setValue("ORGAO", "02001");
    a.autorizacoes().setValue("NDESP", "33");
    a.autorizacoes().setValue("VALOR12", Currency::fromCents(1));
    s.yes();
    ASSERT_TRUE(a.gravar());
    t = a.totais();
    EXPECT_TRUE(t.excedePrevisao);
    EXPECT_EQ(t.saldo, -Currency::fromCents(1));
    a.filtrar("02001 - GABINETE", "33 - Outras Despesas Correntes");
    EXPECT_EQ(a.autorizacoes().recordCount(), 1);
    t = a.totais();
    EXPECT_FALSE(t.comSaldo);
    EXPECT_EQ(t.total, Currency::fromCents(1));
}

TEST_F(Empresas, AuthorisationsSeededFromTheOrdinaryResourceAppropriations)
{
    test::ScriptedInteraction s;
    ano.execute("insert into TBORGAO (CODIGO, DESCR, GRUPO_CONT, AUTARQUIA, UND_GESTORA) values ('02001', 'GABINETE', "
                "1, 'N', '201001')");
    ano.execute("insert into TBORGAO (CODIGO, DESCR, GRUPO_CONT, AUTARQUIA, UND_GESTORA) values ('03001', 'SAUDE', 1, "
                "'N', '201001')");
    // Parents of the appropriations, when the model database lacks them.
    const QStringList pais = {
        "update or insert into TBFUNCAO (CODIGO, DESCR) values ('04', 'ADM') matching (CODIGO)",
        "update or insert into TBSUBFUNCAO (CODIGO, DESCR) values ('122', 'ADM') matching (CODIGO)",
        "update or insert into TBPROGRAMA (CODIGO, TIPO) values ('0001', 1) matching (CODIGO)",
        "update or insert into TBACAO (CODIGO, TIPO, DESCR) values ('2001', '2', 'MANUTENCAO') matching (CODIGO)",
    };
    for (const QString& sql : pais)
        ano.execute(sql);
    struct Dotacao {
        const char* controle;
        const char* orgao;
        const char* ndesp;
        const char* fonte;
        const char* ano = "2021";
    };
    const Dotacao dotacoes[] = {
        {"000001", "02001", "3190110000", "001"},
        {"000002", "02001", "3190130000", "090"},
        {"000003", "02001", "3390300000", "001"},
        {"000004", "03001", "4490520000", "090"},
        {"000005", "03001", "3390390000", "102"}, // not an ordinary resource
        {"000006", "02001", "9999999999", "001"}, // reserve: nature beginning with 9
        {"000007", "03001", "3390140000", "500"}, // a não-vinculado of the 2022 table, before 2022
        // From 2022 the não-vinculados of that year's table are ordinary too,
        // beside the older codes.
        {"000011", "02001", "3190110000", "500", "2022"},
        {"000012", "03001", "3390300000", "501", "2022"},
        {"000013", "03001", "4490520000", "502", "2022"},
        {"000014", "02001", "3390390000", "600", "2022"}, // bound: health
        {"000015", "02001", "4490520000", "001", "2022"},
    };
    for (const Dotacao& d : dotacoes) {
        ano.execute("update or insert into TBNDESP (CODIGO, DESCR) values (:c, 'X') matching (CODIGO)",
                    {{"c", d.ndesp}});
        ano.execute("insert into TBLOADESPESAS (CONTROLE, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, OV, "
                    "FS, ANOLOA) "
                    "values (:ct, :o, '04', '122', '0001', '2001', :n, :f, 'N', 'F', :ano)",
                    {{"ct", d.controle}, {"o", d.orgao}, {"n", d.ndesp}, {"f", d.fonte}, {"ano", d.ano}});
    }
    AutorizacaoEmpenho a(ano, "201001", 2021);
    a.abrir();
    QStringList linhas;
    for (a.autorizacoes().first(); !a.autorizacoes().eof(); a.autorizacoes().next())
        linhas << a.autorizacoes().value("ORGAO").asString().trimmed() + "/" +
                      a.autorizacoes().value("NDESP").asString().trimmed();
    EXPECT_EQ(linhas, QStringList({"02001/31", "02001/33", "03001/44"}));
    QStringList orgaos;
    for (const auto& o : a.orgaos())
        orgaos << o.second;
    EXPECT_EQ(orgaos, QStringList({"02001 - GABINETE", "03001 - SAUDE"}));

    // Opening again seeds nothing more.
    AutorizacaoEmpenho b(ano, "201001", 2021);
    b.abrir();
    EXPECT_EQ(b.autorizacoes().recordCount(), 3);

    // The unit's authorisations of a 2022 budget, seeded anew.
    ano.execute("delete from TBAUTOR_EMPENHO");
    AutorizacaoEmpenho c(ano, "201001", 2022);
    c.abrir();
    linhas.clear();
    for (c.autorizacoes().first(); !c.autorizacoes().eof(); c.autorizacoes().next())
        linhas << c.autorizacoes().value("ORGAO").asString().trimmed() + "/" +
                      c.autorizacoes().value("NDESP").asString().trimmed();
    EXPECT_EQ(linhas, QStringList({"02001/31", "02001/44", "03001/33", "03001/44"}));
}
