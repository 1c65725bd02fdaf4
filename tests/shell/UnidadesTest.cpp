// Work units and the units taking part in a year: the proposal of a new
// unit, its folders and first year database, the save checks, the refused
// delete, and the participants of a year.
#include "shell/CadastroOperadores.h"
#include "shell/CadastroUnidades.h"

#include "AdmTeste.h"

#include <QFile>

using namespace tavrin;
using namespace tavrin::test;

namespace {

class Unidades : public AdmTeste {
protected:
    void SetUp() override
    {
        AdmTeste::SetUp();
        ctx().AnoExercicio = "2021";
        acesso(4);
        db::Database modelo;
        criarModeloPequeno(modelo, pasta.path() + "Config/DBKVEL.FDB");
    }
};

} // namespace

TEST_F(Unidades, IncluirProposesTheNextUnitAndCreatesItsFoldersAndYearDatabase)
{
    ScriptedInteraction s;
    CadastroUnidades c(BancoAcesso());
    ASSERT_TRUE(c.abrir());
    DadosUnidade d = c.incluir();
    EXPECT_EQ(d.id, "5");
    EXPECT_EQ(d.codigo, "05");
    EXPECT_EQ(d.caminho, pasta.path() + "VUSK05/");
    EXPECT_EQ(d.prefeitura, "PREFEITURA MUNICIPAL DE ");
    EXPECT_EQ(d.anoCriacao, "2021");
    d.municipio = "Pombal";
    d.estado = "PARAÍBA";
    s.yes();
    ASSERT_TRUE(c.gravar(d)) << s.messages().join("|").toStdString();
    EXPECT_EQ(s.questions(), QStringList{kMsgConfirmaGravacaoUnidade});
    EXPECT_TRUE(s.messages().isEmpty()) << s.messages().join("|").toStdString();
    EXPECT_EQ(BancoAcesso().value("select CAMINHO from ACESSO where ID = 5").asString(), pasta.path() + "VUSK05/");
    EXPECT_TRUE(QDir(pasta.path() + "Backup/VUSK05").exists());
    db::Database ano;
    ano.connect(pasta.path() + "VUSK05/2021/DBKVEL.FDB");
    // The year the installation would make: made for 2021 (the model is of
    // another year), its own LOA inside the PPA that holds it, the managing
    // unit from the unit's data and the update's control accounts, each in
    // the chart's NS coding.
    EXPECT_EQ(
        ano.value("select AA || MM || ANOLOA || PERIODOLOA || ANO1PPA || ANO4PPA || OPERADOR from TBNOTAS").asString(),
        "2021012021420182021" + kCpfAna);
    EXPECT_EQ(ano.value("select RAZSOC || '|' || CIDADE || '|' || UF || '|' || IMG_GESTOR from TBEMPRESA").asString(),
              "PREFEITURA MUNICIPAL DE|POMBAL|PB|gestor05");
    const struct {
        const char *nrec, *pcasp, *ns;
    } controles[] = {
        {"1177000000", "521110000", "0"}, // forecast of category 11: "Devedor"
        {"9777000000", "521129900", "1"}, // forecast of deductions: "Credor"
        {"9966000000", "621100000", "2"}, // revenue to collect: "Misto"
        {"4055000000", "522110100", "0"}, // initial credit
        {"4455000000", "622110000", "1"}, // credit available
    };
    for (const auto& c : controles)
        EXPECT_EQ(ano.value("select CONTABIL_PCASP || NS from TBPCONTAS where NREC = :n", {{"n", c.nrec}}).asString(),
                  QString::fromLatin1(c.pcasp) + QString::fromLatin1(c.ns))
            << c.nrec;
    EXPECT_EQ(ano.value("select count(*) from TBPCONTAS where NS not in ('0', '1', '2')").asInt(), 0);
    EXPECT_EQ(ano.value("select DESCR from TBFUNCAO where CODIGO = '04'").asString(), "Administração");
    EXPECT_GT(ano.value("select count(*) from TBNDESP").asInt(), 1000);
    // The account groups, nine kinds for each power.
    EXPECT_EQ(ano.value("select count(*) from TBGRUPOPCASP where CODIGO starting with '1'").asInt(), 9);
    EXPECT_EQ(ano.value("select count(*) from TBGRUPOPCASP where CODIGO starting with '2'").asInt(), 9);
    EXPECT_GT(ano.value("select count(*) from TBTIPO_NF").asInt(), 0);
    EXPECT_EQ(c.unidades().value("ID").asInt(), 5);
    // The unit takes part in its year, open to the administrator who made it.
    EXPECT_EQ(BancoAcesso().value("select count(*) from ACESSOANO where ANO = '2021' and ID_ENTIDADE = 5").asInt(), 1);
    EXPECT_EQ(
        BancoAcesso()
            .value("select count(*) from ACESSO_OPERADOR where ENTIDADE = 5 and CPF_OPERADOR = :c", {{"c", kCpfAna}})
            .asInt(),
        1);
}

TEST_F(Unidades, SaveChecksAndTheKeptDatabase)
{
    ScriptedInteraction s;
    CadastroUnidades c(BancoAcesso());
    ASSERT_TRUE(c.abrir());
    const DadosUnidade base = [&] {
        DadosUnidade d = c.incluir();
        d.municipio = "Pombal";
        d.estado = "PARAÍBA";
        return d;
    }();
    // Each refusal names its field.
    struct Caso {
        const char* nome;
        std::function<void(DadosUnidade&)> mudar;
        QString campo;
    };
    const Caso casos[] = {
        {"municipio de 3 letras", [](DadosUnidade& d) { d.municipio = "Ico"; }, kCampoMunicipioUnidade},
        {"sem estado", [](DadosUnidade& d) { d.estado.clear(); }, kCampoEstadoUnidade},
        {"estado fora da lista", [](DadosUnidade& d) { d.estado = "PARAIBA"; }, kCampoEstadoUnidade},
        {"ano de criação", [](DadosUnidade& d) { d.anoCriacao = "../1"; }, kCampoAnoCriacao},
        // A year the login cannot open: on each side of the range.
        {"ano de 2017", [](DadosUnidade& d) { d.anoCriacao = "2017"; }, kCampoAnoCriacao},
        {"ano de 2022", [](DadosUnidade& d) { d.anoCriacao = "2022"; }, kCampoAnoCriacao},
        {"id de tres digitos", [](DadosUnidade& d) { d.id = "100"; }, kCampoIdUnidade},
        {"id vazio", [](DadosUnidade& d) { d.id.clear(); }, kCampoIdUnidade},
        {"nome de 4 letras", [](DadosUnidade& d) { d.prefeitura = "PREF"; }, kCampoPrefeituraUnidade},
    };
    for (const Caso& caso : casos) {
        DadosUnidade d = base;
        caso.mudar(d);
        s.clear();
        EXPECT_FALSE(c.gravar(d)) << caso.nome;
        EXPECT_EQ(s.messages(), QStringList{kMsgPreenchaCampos + "\nCampo: " + caso.campo}) << caso.nome;
    }
    EXPECT_EQ(contar(BancoAcesso(), "ACESSO"), 4);

    // An ID already registered.
    DadosUnidade d = base;
    d.id = "2";
    c.sairId(d);
    EXPECT_EQ(d.codigo, "02");
    EXPECT_EQ(d.caminho, pasta.path() + "VUSK02/");
    s.clear();
    s.yes();
    EXPECT_FALSE(c.gravar(d));
    EXPECT_EQ(s.messages(), QStringList{kMsgIdUnidadeCadastrado});
    EXPECT_EQ(c.unidades().value("ID").asInt(), 2);

    // "PREFEITURA MUNICIPAL DE " as proposed is accepted; a database already
    // in the unit's folder is kept.
    c.incluir();
    const QString existente = pasta.write("VUSK05/2021/DBKVEL.FDB", "dados de antes");
    s.clear();
    s.yes();
    ASSERT_TRUE(c.gravar(base));
    QFile f(existente);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "dados de antes");
}

TEST_F(Unidades, AlterDeleteAndLocate)
{
    ScriptedInteraction s;
    CadastroUnidades c(BancoAcesso());
    ASSERT_TRUE(c.abrir());
    ASSERT_TRUE(c.localizar("03"));
    DadosUnidade d = c.alterar();
    EXPECT_EQ(d.id, "3");
    d.prefeitura = "Câmara Municipal de Sousa";
    s.yes();
    ASSERT_TRUE(c.gravar(d));
    EXPECT_EQ(BancoAcesso().value("select PREFEITURA from ACESSO where ID = 3").asString(),
              "CÂMARA MUNICIPAL DE SOUSA");

    s.clear();
    EXPECT_FALSE(c.localizar("09"));
    EXPECT_EQ(s.messages(), QStringList{kMsgUnidadeNaoCadastrada});

    // A unit named in ACESSOANO is refused; a free one goes.
    BancoAcesso().execute("insert into ACESSOANO (ANO, ID_ENTIDADE) values ('2021', 3)");
    ASSERT_TRUE(c.localizar("03"));
    s.clear();
    s.yes();
    EXPECT_FALSE(c.excluir());
    EXPECT_EQ(s.messages(), QStringList{kMsgUnidadeReferenciada});
    ASSERT_TRUE(c.localizar("04"));
    s.clear();
    s.yes();
    EXPECT_TRUE(c.excluir());
    EXPECT_EQ(contar(BancoAcesso(), "ACESSO"), 3);

    ctx().NivelAcesso = 2;
    EXPECT_FALSE(c.abrir());
}

TEST_F(Unidades, TerminalServiceFoldersComeFromACheckedClientName)
{
    ctx().TerminalService = true;
    ScriptedInteraction s;
    CadastroUnidades c(BancoAcesso());
    ASSERT_TRUE(c.abrir());
    DadosUnidade d = c.incluir();
    EXPECT_EQ(d.clienteTS, "Nome_do_Cliente");
    EXPECT_EQ(d.caminho, pasta.path() + "Nome_do_Cliente/VUSK05/");
    d.municipio = "Pombal";
    d.estado = "PARAÍBA";
    for (const QString ruim : {"../fora", "a/b", ".oculto", ""}) {
        DadosUnidade e = d;
        e.clienteTS = ruim;
        s.clear();
        EXPECT_FALSE(c.gravar(e)) << ruim.toStdString();
        EXPECT_EQ(s.messages(), QStringList{kMsgPreenchaCampos + "\nCampo: " + kCampoClienteTs});
    }
    d.clienteTS = "Pombal";
    s.clear();
    s.yes();
    ASSERT_TRUE(c.gravar(d));
    EXPECT_TRUE(QFile::exists(pasta.path() + "Pombal/VUSK05/2021/DBKVEL.FDB"));
}

TEST_F(Unidades, ParticipantsOfAYear)
{
    ScriptedInteraction s;
    BancoAcesso().execute("insert into ACESSOANO (ANO, ID_ENTIDADE) values ('2021', 2)");
    EntidadesExercicio e(BancoAcesso());
    ASSERT_TRUE(e.abrir());
    EXPECT_EQ(e.ano(), "2021");
    ASSERT_EQ(e.participantes().size(), 1);
    EXPECT_EQ(e.participantes().front().second, "02-PREFEITURA 2");
    EXPECT_EQ(e.naoParticipantes().size(), 3);
    EXPECT_EQ(EntidadesExercicio::anos().front(), "2015");
    EXPECT_EQ(EntidadesExercicio::anos().back(), "2025");

    // 2014 or an empty list: nothing asked, nothing written.
    EXPECT_FALSE(e.confirmar("2014", {1}));
    EXPECT_FALSE(e.confirmar("2021", {}));
    EXPECT_TRUE(s.shown().empty());

    // The administrator may open unit 3 only: unit 1, ticked, is named with
    // what is left to do for the login to list it.
    BancoAcesso().execute("insert into ACESSO_OPERADOR (ENTIDADE, CPF_OPERADOR) values (3, :c)", {{"c", kCpfAna}});
    s.yes();
    ASSERT_TRUE(e.confirmar("2021", {1, 3}));
    EXPECT_EQ(s.questions(), QStringList{"Deseja Cadastrar participantes no Exercício de 2021?"});
    EXPECT_EQ(s.messages(),
              (QStringList{"Cadastro Realizado com Sucesso.", kMsgUnidadesSemAcesso.arg("01-PREFEITURA 1", "2021")}));
    EXPECT_EQ(BancoAcesso().value("select count(*) from ACESSOANO where ANO = '2021'").asInt(), 2);
    EXPECT_EQ(BancoAcesso().value("select count(*) from ACESSOANO where ANO = '2021' and ID_ENTIDADE = 2").asInt(), 0);
    // Every unit ticked open to him: the success alone.
    BancoAcesso().execute("insert into ACESSO_OPERADOR (ENTIDADE, CPF_OPERADOR) values (1, :c)", {{"c", kCpfAna}});
    s.clear();
    s.yes();
    ASSERT_TRUE(e.confirmar("2021", {1, 3}));
    EXPECT_EQ(s.messages(), QStringList{"Cadastro Realizado com Sucesso."});
    e.carregar("2022");
    EXPECT_TRUE(e.participantes().isEmpty());
}
