// The first installation: every field checked in place, and a stop at any
// step leaves either no installation (offered again) or a whole one.
#include "core/Contexto.h"
#include "db/Database.h"
#include "shell/Acesso.h"
#include "shell/CadastroOperadores.h"
#include "shell/CriacaoBancoAno.h"
#include "shell/Login.h"
#include "shell/PrimeiraInstalacao.h"
#include "shell/ScriptsReferencia.h"

#include "InstalacaoTeste.h"
#include "ScriptedInteraction.h"
#include "TempProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tavrin;

namespace {

// What a kill does: the run stops where it is, nothing is cleaned up.
struct Parada {};

const QString kCpfAdm = "52998224725";

// The rows a reference file adds to a table that lacks them all.
int linhasDoArquivo(const QString& arquivo)
{
    QFile f(PastaScriptsReferencia() + arquivo);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << arquivo.toStdString();
    return static_cast<int>(f.readAll().count('\n'));
}

QString texto(db::Database& banco, const QString& sql)
{
    return banco.value(sql).asString().trimmed();
}

class InstalacaoFeita : public InstalacaoDeTeste {};

} // namespace

TEST(PrimeiraInstalacao, EveryFieldIsCheckedAndNamed)
{
    test::TempProgramFolder pasta;
    const DadosInstalacao bons = DadosInstalacaoDeTeste(pasta.path());
    EXPECT_TRUE(ConferirInstalacao(bons).isEmpty());

    using C = CampoInstalacao;
    struct Caso {
        std::function<void(DadosInstalacao&)> mudar;
        ErroInstalacao erro;
    };
    const Caso casos[] = {
        {[](DadosInstalacao& d) { d.nomeAdministrador = "  "; }, {C::Nome, kMsgNomeAdministrador}},
        // The operators' register takes a name of more than 3 characters.
        {[](DadosInstalacao& d) { d.nomeAdministrador = " Ana "; }, {C::Nome, kMsgNomeAdministrador}},
        {[](DadosInstalacao& d) { d.nomeAdministrador = "ANASTACIA MARIA DA SILVA"; },
         {C::Nome, kMsgNomeAdministrador}},
        {[](DadosInstalacao& d) { d.cpf = "529.982.247-26"; }, {C::Cpf, kMsgInstalacaoCpfInvalido}},
        {[](DadosInstalacao& d) { d.cpf = "529.982.24a-25"; }, {C::Cpf, kMsgInstalacaoCpfInvalido}},
        {[](DadosInstalacao& d) { d.senha = d.confirmacao = ""; }, {C::Senha, kMsgSenhaTamanho}},
        // One character more than the login's password field takes.
        {[](DadosInstalacao& d) { d.senha = d.confirmacao = "123456789012"; }, {C::Senha, kMsgSenhaTamanho}},
        {[](DadosInstalacao& d) { d.confirmacao = "outra"; }, {C::Confirmacao, kMsgSenhasDiferentes}},
        {[](DadosInstalacao& d) { d.prefeitura = QString(61, u'P'); }, {C::Prefeitura, kMsgPrefeitura}},
        {[](DadosInstalacao& d) { d.municipio = ""; }, {C::Municipio, kMsgMunicipio}},
        {[](DadosInstalacao& d) { d.estado = "PARAIBA"; }, {C::Estado, kMsgEstado}},
        {[](DadosInstalacao& d) { d.pastaDados = "Dados"; }, {C::PastaDados, kMsgPastaDados}},
        {[](DadosInstalacao& d) { d.ano = "2017"; }, {C::Ano, kMsgAnoInstalacao}},
        {[](DadosInstalacao& d) { d.ano = "21"; }, {C::Ano, kMsgAnoInstalacao}},
    };
    for (const Caso& c : casos) {
        DadosInstalacao d = bons;
        c.mudar(d);
        EXPECT_EQ(ConferirInstalacao(d), QList<ErroInstalacao>{c.erro}) << c.erro.mensagem.toStdString();
    }
    DadosInstalacao quatro = bons;
    quatro.nomeAdministrador = " Bia ";
    EXPECT_FALSE(ConferirInstalacao(quatro).isEmpty());
    quatro.nomeAdministrador = "Bino";
    EXPECT_TRUE(ConferirInstalacao(quatro).isEmpty());
    DadosInstalacao onze = bons;
    onze.senha = onze.confirmacao = "12345678901";
    EXPECT_EQ(onze.senha.size(), kTamanhoMaximoSenha);
    EXPECT_TRUE(ConferirInstalacao(onze).isEmpty());
    // Several wrong fields: each is named.
    DadosInstalacao varios = bons;
    varios.cpf.clear();
    varios.ano.clear();
    EXPECT_EQ(ConferirInstalacao(varios).size(), 2);
}

TEST(PrimeiraInstalacao, AStopAtAnyStepLeavesNoneOrAWholeInstallation)
{
    // Made once, copied into each new program folder; in a folder of this
    // run's own, since other test runs may go on at the same time.
    QTemporaryDir pastaModelo;
    ASSERT_TRUE(pastaModelo.isValid());
    QString modelo;
    for (PassoInstalacao parada : {PassoInstalacao::Modelo, PassoInstalacao::BancoAcesso, PassoInstalacao::BancoAno,
                                   PassoInstalacao::Operador, PassoInstalacao::Concluida}) {
        SCOPED_TRACE(static_cast<int>(parada));
        test::TempProgramFolder pasta;
        ctx().iniciar();
        ctx().PastaPrograma = pasta.path();
        if (!modelo.isEmpty())
            ASSERT_TRUE(QFile::copy(modelo, pasta.file("Config/DBKVEL.FDB")));
        DadosInstalacao d = DadosInstalacaoDeTeste(pasta.path());
        d.senha = d.confirmacao = "12345678901";
        EXPECT_THROW(CriarInstalacao(d, {},
                                     [&](PassoInstalacao p) {
                                         if (p == parada)
                                             throw Parada{};
                                     }),
                     Parada);
        if (modelo.isEmpty()) {
            modelo = pastaModelo.filePath("modelo.fdb");
            ASSERT_TRUE(QFile::copy(pasta.file("Config/DBKVEL.FDB"), modelo));
        }

        // The next start: offered again until the very last step.
        EXPECT_EQ(InstalacaoAusente(), parada != PassoInstalacao::Concluida);
        if (InstalacaoAusente())
            CriarInstalacao(d);
        ASSERT_FALSE(InstalacaoAusente());

        db::Database banco;
        ModuloAcesso acesso(banco);
        acesso.conectar();
        const auto adm = acesso.autenticar(kCpfAdm, "12345678901");
        ASSERT_TRUE(adm.has_value());
        EXPECT_EQ(adm->acesso, 1);
        ASSERT_EQ(acesso.unidadesDoAno("2021", kCpfAdm).size(), 1);
        banco.disconnect();
        db::Database ano;
        ano.connect(pasta.path() + "Dados/01/2021/DBKVEL.FDB");
        EXPECT_EQ(ano.value("select OPERADOR from TBNOTAS").asString(), kCpfAdm);
        ano.disconnect();
        EXPECT_FALSE(QFile::exists(pasta.path() + "DBACESSO.FDB.criando"));
        EXPECT_FALSE(QFile::exists(pasta.path() + "Dados/01/2021/DBKVEL.FDB.criando"));
    }
}

TEST(PrimeiraInstalacao, FailureLeavesNothingBehindAndIsSaid)
{
    test::TempProgramFolder pasta;
    ctx().iniciar();
    ctx().PastaPrograma = pasta.path();
    // The year database's place holds something that is no database: it is
    // neither used nor overwritten, and nothing else stays.
    pasta.write("Dados/01/2021/DBKVEL.FDB", "x");
    test::ScriptedInteraction s;
    std::vector<bool> espera;
    EXPECT_FALSE(InstalarComMensagens(DadosInstalacaoDeTeste(pasta.path()), [&](bool m) { espera.push_back(m); }));
    ASSERT_EQ(s.messages().size(), 1);
    EXPECT_TRUE(s.messages().front().startsWith(kMsgInstalacaoFalhou));
    EXPECT_TRUE(s.messages().front().contains("DBKVEL.FDB"));
    EXPECT_EQ(espera, (std::vector<bool>{true, false}));
    EXPECT_FALSE(QFile::exists(pasta.path() + "DBACESSO.FDB"));
    EXPECT_FALSE(QFile::exists(pasta.path() + "DBACESSO.FDB.criando"));
    EXPECT_EQ(QFile(pasta.path() + "Dados/01/2021/DBKVEL.FDB").size(), 1);
    EXPECT_TRUE(InstalacaoAusente());
}

// The 2021 year of a new installation: the classification its first budget
// needs, the PCASP groups and the kinds of fiscal document its first bank
// account and liquidation choose from, the first managing unit from the
// form's data, and the LOA of the running year; the model keeps preparing
// the next year's.
TEST_F(InstalacaoFeita, YearHoldsTheClassificationTheFirstUnitAndItsOwnLoa)
{
    db::Database ano;
    ano.connect(pasta.path() + "Dados/01/2021/DBKVEL.FDB");
    const struct {
        const char* tabela;
        int linhas;
    } tabelas[] = {{"TBFUNCAO", 29}, {"TBSUBFUNCAO", 111}, {"TBNDESP", 1200}, {"TBGRUPOPCASP", 18}, {"TBTIPO_NF", 36}};
    for (const auto& t : tabelas) {
        const QString tabela = QString::fromLatin1(t.tabela);
        EXPECT_EQ(ano.value("select count(*) from " + tabela).asInt(), t.linhas) << t.tabela;
        EXPECT_EQ(linhasDoArquivo(tabela + ".sql"), t.linhas) << t.tabela;
    }
    EXPECT_EQ(texto(ano, "select DESCR from TBFUNCAO where CODIGO = '04'"), "Administração");
    // The parent levels the revenue annexes head a 2021 code with (IPTU's).
    for (const auto& [codigo, descr] :
         {std::pair{"1000000000", "Receitas Correntes."},
          std::pair{"1100000000", "Impostos, Taxas e Contribuições de Melhoria"}, std::pair{"1110000000", "Impostos"},
          std::pair{"1112000000", "Impostos sobre o Patrimônio"}})
        EXPECT_EQ(texto(ano, QStringLiteral("select DESCR from TBRECEITA where VERSAO = 2 and CODIGO = '%1'")
                                 .arg(QLatin1String(codigo))),
                  QString::fromUtf8(descr))
            << codigo;
    EXPECT_EQ(texto(ano, "select DESCR from TBSUBFUNCAO where CODIGO = '122'"), "Administração Geral");
    // Subfunctions the federal list keeps only for old restos a pagar stay out.
    EXPECT_EQ(ano.value("select count(*) from TBSUBFUNCAO where CODIGO in ('601', '602', '603', '604')").asInt(), 0);
    // Elements take postings; classes, groups and modalities are totals.
    EXPECT_EQ(texto(ano, "select DESCR || '|' || ACEITA from TBNDESP where CODIGO = '3390390000'"),
              "OUTROS SERVIÇOS DE TERCEIROS - PESSOA JURÍDICA|S");
    EXPECT_EQ(texto(ano, "select ACEITA from TBNDESP where CODIGO = '3390000000'"), "N");
    EXPECT_EQ(texto(ano, "select ACEITA from TBNDESP where CODIGO = '3000000000'"), "N");
    EXPECT_EQ(ano.value("select count(*) from TBNDESP where char_length(trim(CODIGO)) <> 10").asInt(), 0);

    EXPECT_EQ(ano.value("select count(*) from TBEMPRESA").asInt(), 1);
    EXPECT_EQ(texto(ano, "select RAZSOC || '|' || NOMERESUMIDO || '|' || CIDADE || '|' || UF || '|' || IMG_GESTOR "
                         "|| '|' || IMG_CONTADOR from TBEMPRESA"),
              "PREFEITURA MUNICIPAL DE SOUSA|PREFEITURA MUNICIPAL DE SOUSA|SOUSA|PB|gestor01|contador01");

    EXPECT_EQ(texto(ano, "select ANOLOA || PERIODOLOA || ANO1PPA || ANO4PPA from TBNOTAS"), "2021420182021");
    ano.disconnect();
    db::Database modelo;
    modelo.connect(pasta.file("Config/DBKVEL.FDB"));
    EXPECT_EQ(texto(modelo, "select ANOLOA from TBNOTAS"), "2022");
    EXPECT_EQ(modelo.value("select count(*) from TBEMPRESA").asInt(), 0);
}

// A model of the user's own, or one made by an earlier build without these
// tables: the new year gets what is missing, and the rows he keeps stay his.
TEST(PrimeiraInstalacao, AnOlderModelIsCompletedAndTheUsersRowsStay)
{
    test::TempProgramFolder pasta;
    ctx().iniciar();
    ctx().PastaPrograma = pasta.path();
    {
        db::Database modelo;
        QDir().mkpath(pasta.file("Config"));
        CriarBancoAno(modelo, pasta.file("Config/DBKVEL.FDB"), 2021, false);
        modelo.execute("insert into TBFUNCAO (CODIGO, DESCR) values ('04', 'ADMINISTRAÇÃO DO MUNICÍPIO')");
        modelo.execute("insert into TBNDESP (CODIGO, DESCR, ACEITA) values ('3390390000', 'SERVIÇOS PJ', 'N')");
        modelo.execute("insert into TBEMPRESA (CNPJ, RAZSOC, UND_GESTORA) values ('08923971000115', 'PM SOUSA', "
                       "'201001')");
    }
    CriarInstalacao(DadosInstalacaoDeTeste(pasta.path()));
    db::Database ano;
    ano.connect(pasta.path() + "Dados/01/2021/DBKVEL.FDB");
    EXPECT_EQ(ano.value("select count(*) from TBFUNCAO").asInt(), linhasDoArquivo("TBFUNCAO.sql"));
    EXPECT_EQ(ano.value("select count(*) from TBSUBFUNCAO").asInt(), linhasDoArquivo("TBSUBFUNCAO.sql"));
    EXPECT_EQ(ano.value("select count(*) from TBNDESP").asInt(), linhasDoArquivo("TBNDESP.sql"));
    EXPECT_EQ(texto(ano, "select DESCR from TBFUNCAO where CODIGO = '04'"), "ADMINISTRAÇÃO DO MUNICÍPIO");
    EXPECT_EQ(texto(ano, "select DESCR || ACEITA from TBNDESP where CODIGO = '3390390000'"), "SERVIÇOS PJN");
    EXPECT_EQ(texto(ano, "select list(RAZSOC) from TBEMPRESA"), "PM SOUSA");
    EXPECT_EQ(texto(ano, "select ANOLOA from TBNOTAS"), "2021");
}

// The installation's administrator, whatever his name, is one the
// operators' register saves as it stands: opened in "Cadastro de Senhas",
// "&Alterar" and "&Gravar" without a change go through, and his user and
// name stay as the installation wrote them.
TEST(PrimeiraInstalacao, TheAdministratorIsSavedUnchangedInTheOperatorsRegister)
{
    QTemporaryDir pastaAno;
    ASSERT_TRUE(pastaAno.isValid());
    const QString anoPronto = pastaAno.filePath("DBKVEL.FDB");
    const struct {
        const char* nome;
        const char* usuario;
    } casos[] = {
        {"Ana Teste", "ANAT"}, // a first name of three letters
        {"Zé Maria", "ZÉMA"},  // accents
        {"José", "JOSÉ"},      // four letters and nothing else
        {"Ana 2", "ANA2"},     // a digit
        {"A B C", "ABC5"},     // fewer than four letters: the CPF's first digit
        {"Maria das Dores", "MARI"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        test::TempProgramFolder pasta;
        ctx().iniciar();
        ctx().PastaPrograma = pasta.path();
        DadosInstalacao d = DadosInstalacaoDeTeste(pasta.path());
        d.nomeAdministrador = QString::fromUtf8(caso.nome);
        // The year of the first run is kept for the others: the installation
        // keeps a year database already in its place.
        const QString bancoAno = pasta.path() + "Dados/01/2021/DBKVEL.FDB";
        const QString modeloPronto = pastaAno.filePath("modelo.fdb");
        if (QFile::exists(anoPronto)) {
            ASSERT_TRUE(QDir().mkpath(pasta.path() + "Dados/01/2021"));
            ASSERT_TRUE(QFile::copy(anoPronto, bancoAno));
            ASSERT_TRUE(QFile::copy(modeloPronto, pasta.file("Config/DBKVEL.FDB")));
        }
        ASSERT_TRUE(ConferirInstalacao(d).isEmpty());
        CriarInstalacao(d);
        if (!QFile::exists(anoPronto)) {
            ASSERT_TRUE(QFile::copy(bancoAno, anoPronto));
            ASSERT_TRUE(QFile::copy(pasta.file("Config/DBKVEL.FDB"), modeloPronto));
        }

        db::Database& banco = BancoAcesso();
        banco.connect(pasta.path() + "DBACESSO.FDB");
        EXPECT_EQ(banco.value("select USUARIO from OPERACAO").asString(), QString::fromUtf8(caso.usuario));
        ctx().NivelAcesso = 1;
        ctx().CpfOperador = kCpfAdm;
        test::ScriptedInteraction s;
        CadastroOperadores c(banco);
        ASSERT_TRUE(c.abrir());
        const DadosOperador d0 = c.alterar();
        EXPECT_TRUE(s.messages().isEmpty()) << s.messages().join('|').toStdString();
        QList<int> unidades;
        for (const auto& u : c.entesDoOperador())
            unidades << u.first;
        EXPECT_EQ(unidades, QList<int>{1});
        s.yes();
        EXPECT_TRUE(c.gravar(d0, unidades)) << s.messages().join('|').toStdString();
        EXPECT_EQ(banco.value("select USUARIO || '|' || NOME from OPERACAO").asString(),
                  QString::fromUtf8(caso.usuario) + u'|' + d.nomeAdministrador.toUpper());
        banco.disconnect();
    }
}
